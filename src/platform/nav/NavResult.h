// The outcome of a navigation call. Detour's own status codes never leave the nav module.
#pragma once

#include <cassert>
#include <utility>

namespace Engine
{

enum class [[nodiscard]] NavStatus{
    Ok,
    NotFound,     // nothing navigable where asked (out of range, off the mesh)
    InvalidInput, // a value was not finite, or out of its range
    NotBuilt,     // no navigation mesh yet
    Failed        // the library refused (out of memory, too many tiles or obstacles); logged
};

const char* ToString(NavStatus _Status);

template <class T> class [[nodiscard]] NavResult
{
public:
    NavResult(T _Value) : m_Value(std::move(_Value)) {}
    NavResult(NavStatus _Status) : m_Status(_Status)
    {
        assert(_Status != NavStatus::Ok && "Ok needs a value");
    }

    explicit operator bool() const { return m_Status == NavStatus::Ok; }
    NavStatus Status() const { return m_Status; }
    const T& Value() const
    {
        assert(m_Status == NavStatus::Ok && "reading the value of a failed navigation call");
        return m_Value;
    }
    const T& operator*() const { return Value(); }
    const T* operator->() const { return &Value(); }
    T ValueOr(T _Fallback) const { return m_Status == NavStatus::Ok ? m_Value : std::move(_Fallback); }

private:
    NavStatus m_Status = NavStatus::Ok;
    T m_Value{};
};

} // namespace Engine
