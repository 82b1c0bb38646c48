// Ref<T>: a handle to a scene object, a component or an interface a component implements.
// It reads as absent once its target is destroyed; a default Ref is null.
#pragma once

#include "platform/core/Object.h"

#include <cassert>
#include <cstddef>
#include <type_traits>

namespace Engine
{

template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* _Target)
    {
        if (_Target)
        {
            if constexpr (std::is_base_of_v<Object, T>)
                m_Id = static_cast<const Object*>(_Target)->GetId();
            else
                m_Id = dynamic_cast<const Object*>(_Target)->GetId();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& _Other) : Ref(_Other.Get()) {}

    T* Get() const
    {
        Object* object = ResolveObject(m_Id);
        if (!object)
            return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(object);
        else
            return dynamic_cast<T*>(object);
    }
    T* operator->() const
    {
        T* target = Get();
        assert(target && "dereferencing an absent Ref");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectId GetId() const { return m_Id; }
    void Reset() { m_Id = {}; }

    // Same target (two absent handles to different destroyed objects still differ).
    friend bool operator==(const Ref& _A, const Ref& _B) { return _A.m_Id == _B.m_Id; }

private:
    ObjectId m_Id;
};

} // namespace Engine
