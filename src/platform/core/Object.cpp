/*
 * Hands every Object a slot in one table and resolves ids back to live objects. The constructor
 * takes a free or new slot, MarkDestroyed makes it read as absent, and the destructor releases it
 * for reuse under a new generation.
 */
#include "platform/core/Object.h"

#include <cassert>
#include <vector>

namespace Engine
{
namespace
{
struct Slot
{
    Object* object = nullptr;
    uint32_t generation = 1;
    bool alive = false;
};

struct Table
{
    std::vector<Slot> slots = std::vector<Slot>(1); // slot 0 stays null
    std::vector<uint32_t> free;
};

Table& GetTable()
{
    // Never freed: objects may outlive other statics at exit.
    static Table* table = new Table;
    return *table;
}
} // namespace

Object::Object()
{
    Table& t = GetTable();
    uint32_t index;
    if (!t.free.empty())
    {
        index = t.free.back();
        t.free.pop_back();
    }
    else
    {
        index = uint32_t(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& slot = t.slots[index];
    slot.object = this;
    slot.alive = true;
    m_Id = {index, slot.generation};
}

Object::~Object()
{
    Table& t = GetTable();
    Slot& slot = t.slots[m_Id.index];
    assert(slot.object == this && "object table corrupted");
    slot.object = nullptr;
    slot.alive = false;
    // Ids given out for the old object no longer match once the slot is reused: after {5, 1} the
    // next owner gets {5, 2}.
    ++slot.generation;
    t.free.push_back(m_Id.index);
}

void Object::MarkDestroyed()
{
    m_Alive = false;
    // The pointer stays until the destructor runs; ResolveObject checks this flag as well as the
    // generation.
    GetTable().slots[m_Id.index].alive = false;
}

Object* ResolveObject(ObjectId _Id)
{
    Table& t = GetTable();
    if (_Id.index == 0 || _Id.index >= t.slots.size())
        return nullptr;
    const Slot& slot = t.slots[_Id.index];
    return slot.generation == _Id.generation && slot.alive ? slot.object : nullptr;
}

} // namespace Engine
