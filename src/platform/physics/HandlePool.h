// Generational handles and the packed pool behind them, used by the physics and navigation modules.
// A handle is a slot number (1-based, so a zeroed handle is null) plus the generation of that slot;
// once the item is removed the slot's generation moves on and old handles stop resolving.
// Items live packed in one array (hot loops walk it); removal moves the last item into the hole.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine
{

template <class Tag> struct Handle
{
    uint32_t slot = 0; // 1-based; 0 is null
    uint32_t generation = 0;

    explicit operator bool() const { return slot != 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

template <class Tag, class T> class HandlePool
{
public:
    using Id = Handle<Tag>;

    Id Add(T _Item)
    {
        uint32_t slot;
        if (!m_FreeSlots.empty())
        {
            slot = m_FreeSlots.back();
            m_FreeSlots.pop_back();
        }
        else
        {
            slot = uint32_t(m_Slots.size());
            m_Slots.push_back({});
        }
        m_Slots[slot].dense = uint32_t(m_Items.size());
        m_Items.push_back(std::move(_Item));
        m_SlotOfItem.push_back(slot);
        return {slot + 1, m_Slots[slot].generation};
    }

    bool Remove(Id _Id)
    {
        if (!Contains(_Id))
            return false;
        const uint32_t slot = _Id.slot - 1;
        const uint32_t dense = m_Slots[slot].dense;
        const uint32_t last = uint32_t(m_Items.size() - 1);
        if (dense != last)
        {
            m_Items[dense] = std::move(m_Items[last]);
            m_SlotOfItem[dense] = m_SlotOfItem[last];
            m_Slots[m_SlotOfItem[dense]].dense = dense;
        }
        m_Items.pop_back();
        m_SlotOfItem.pop_back();
        m_Slots[slot].dense = c_None;
        ++m_Slots[slot].generation;
        m_FreeSlots.push_back(slot);
        return true;
    }

    bool Contains(Id _Id) const
    {
        return _Id.slot != 0 && _Id.slot <= m_Slots.size() &&
               m_Slots[_Id.slot - 1].generation == _Id.generation && m_Slots[_Id.slot - 1].dense != c_None;
    }

    T* Find(Id _Id) { return Contains(_Id) ? &m_Items[m_Slots[_Id.slot - 1].dense] : nullptr; }
    const T* Find(Id _Id) const { return Contains(_Id) ? &m_Items[m_Slots[_Id.slot - 1].dense] : nullptr; }

    // Packed access: index i runs over the live items in no particular order.
    std::span<T> Items() { return m_Items; }
    std::span<const T> Items() const { return m_Items; }
    size_t Size() const { return m_Items.size(); }
    Id IdAt(size_t _Index) const
    {
        const uint32_t slot = m_SlotOfItem[_Index];
        return {slot + 1, m_Slots[slot].generation};
    }
    // The live item's handle for a 0-based slot number (contacts keep slot numbers).
    Id IdOfSlot(uint32_t _Slot) const
    {
        assert(_Slot < m_Slots.size() && m_Slots[_Slot].dense != c_None && "IdOfSlot on a free slot");
        return {_Slot + 1, m_Slots[_Slot].generation};
    }
    size_t IndexOf(Id _Id) const
    {
        assert(Contains(_Id) && "IndexOf on a stale handle");
        return m_Slots[_Id.slot - 1].dense;
    }
    // Number of slots ever used: a bound for per-slot side tables.
    size_t SlotCount() const { return m_Slots.size(); }

private:
    static constexpr uint32_t c_None = UINT32_MAX;
    struct Slot
    {
        uint32_t dense = c_None;
        uint32_t generation = 1;
    };
    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_FreeSlots;
    std::vector<T> m_Items;
    std::vector<uint32_t> m_SlotOfItem;
};

} // namespace Engine
