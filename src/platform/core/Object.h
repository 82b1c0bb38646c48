// Identity of every scene object and component: an index plus a generation in one table, so a
// handle (Ref<T>) to something destroyed reads as absent instead of dangling.
#pragma once

#include <cstdint>

namespace Engine
{

struct ObjectId
{
    uint32_t index = 0; // 0 is the null id
    uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetId() const { return m_Id; }
    // False from the moment Destroy was asked for, though the memory lives until the flush.
    bool IsAlive() const { return m_Alive; }

protected:
    // Makes every handle to this object read as absent from now on.
    void MarkDestroyed();

private:
    ObjectId m_Id;
    bool m_Alive = true; // the table's flag, kept here too: every hot loop asks it
};

// The live object behind an id, or null when it is destroyed (or marked for destruction).
Object* ResolveObject(ObjectId _Id);

} // namespace Engine
