/*
 * Turns world boxes into integer cell ranges and keeps the touched cells in an open-addressed hash
 * table, numbered in the order they are first claimed. Insert records one entry per touched cell,
 * and Finish sorts the entries by cell into one flat array, so a cell's items can be walked as one
 * run. The cell starts do not match the new entries until Finish has run, so it must follow the
 * last Insert.
 */
#include "platform/physics/HashGrid.h"

#include <cmath>

namespace Engine
{
namespace
{
constexpr int c_CoordLimit = (1 << 20) - 1; // 21 bits per coordinate in a key

int CellCoord(float _Value)
{
    const float cell = std::floor(_Value);
    // Written as a negated comparison so that NaN lands here too. Clamping comes before the cast
    // because converting a float outside the range of int is undefined.
    if (!(cell > -float(c_CoordLimit)))
        return -c_CoordLimit;
    return cell < float(c_CoordLimit) ? int(cell) : c_CoordLimit;
}
} // namespace

void HashGrid::Clear(float _CellSize, size_t _ItemCount)
{
    m_InverseCellSize = 1.f / _CellSize;
    if (m_Slots.empty())
        m_Slots.resize(1024);
    std::fill(m_Slots.begin(), m_Slots.end(), Slot{0, -1});
    m_CellCoords.clear();
    m_Entries.clear();
    m_Listed.clear();
    m_Oversized.clear();
    m_LowestCell.resize(_ItemCount);
    // Old stamps may stay, because Query raises m_Stamp before it marks anything.
    if (m_Visited.size() < _ItemCount)
        m_Visited.resize(_ItemCount, 0u);
}

void HashGrid::Insert(uint32_t _Item, const Aabb& _Bounds)
{
    const CellRange range = RangeOf(_Bounds);
    m_LowestCell[_Item] = range.low;
    // A range of 4 × 4 × 4 cells (64) is still listed cell by cell; 5 × 4 × 4 (80) goes to the
    // oversized list.
    if (range.Count() > c_MaxCellsPerItem)
    {
        m_Oversized.push_back(_Item);
        return;
    }
    m_Listed.push_back(_Item);
    for (int z = range.low.z; z <= range.high.z; ++z)
        for (int y = range.low.y; y <= range.high.y; ++y)
            for (int x = range.low.x; x <= range.high.x; ++x)
                m_Entries.push_back({Claim({x, y, z}), _Item});
}

void HashGrid::Finish()
{
    // Counting sort of the entries by cell.
    m_CellStart.assign(m_CellCoords.size() + 1, 0u);
    // Counts go one place up so that the running sum gives starts. Two cells with 2 and 3 entries
    // give 0, 2, 3, then 0, 2, 5; the scatter leaves 2, 5, 5 and the shift restores 0, 2, 5.
    for (const Entry& entry : m_Entries)
        ++m_CellStart[entry.cell + 1];
    for (size_t c = 1; c < m_CellStart.size(); ++c)
        m_CellStart[c] += m_CellStart[c - 1];
    m_CellItems.resize(m_Entries.size());
    for (const Entry& entry : m_Entries)
        m_CellItems[m_CellStart[entry.cell]++] = entry.item;
    // The scatter moved each start to the next cell's: shift back.
    for (size_t c = m_CellStart.size() - 1; c > 0; --c)
        m_CellStart[c] = m_CellStart[c - 1];
    m_CellStart[0] = 0;
}

HashGrid::CellRange HashGrid::RangeOf(const Aabb& _Bounds) const
{
    const glm::vec3 low = _Bounds.min * m_InverseCellSize;
    const glm::vec3 high = _Bounds.max * m_InverseCellSize;
    return {{CellCoord(low.x), CellCoord(low.y), CellCoord(low.z)},
            {CellCoord(high.x), CellCoord(high.y), CellCoord(high.z)}};
}

uint64_t HashGrid::KeyOf(const CellCoords& _Coords)
{
    constexpr uint64_t mask = (1u << 21) - 1;
    // The mask keeps the low 21 bits of a negative coordinate too, so -1 becomes 2097151 and stays
    // distinct from every clamped positive one.
    return (uint64_t(_Coords.x) & mask) | ((uint64_t(_Coords.y) & mask) << 21) |
           ((uint64_t(_Coords.z) & mask) << 42);
}

size_t HashGrid::SlotOf(uint64_t _Key) const
{
    // The three coordinates sit in separate bit ranges: mix them all into the low bits.
    uint64_t h = _Key;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return size_t(h ^ (h >> 31)) & (m_Slots.size() - 1);
}

int32_t HashGrid::CellIndex(const CellCoords& _Coords) const
{
    const uint64_t key = KeyOf(_Coords);
    // Probing ends at the key or at an empty slot, whose -1 means no such cell. Claim keeps at
    // least half the slots empty, so the loop terminates.
    for (size_t slot = SlotOf(key);; slot = (slot + 1) & (m_Slots.size() - 1))
    {
        const Slot& entry = m_Slots[slot];
        if (entry.cell < 0 || entry.key == key)
            return entry.cell;
    }
}

uint32_t HashGrid::Claim(const CellCoords& _Coords)
{
    // Growth must come before SlotOf, whose mask depends on the table size. With 1024 slots, a
    // claim made when 512 cells exist doubles the table.
    if ((m_CellCoords.size() + 1) * 2 > m_Slots.size())
        Grow();
    const uint64_t key = KeyOf(_Coords);
    for (size_t slot = SlotOf(key);; slot = (slot + 1) & (m_Slots.size() - 1))
    {
        Slot& entry = m_Slots[slot];
        if (entry.cell >= 0 && entry.key == key)
            return uint32_t(entry.cell);
        if (entry.cell < 0)
        {
            entry = {key, int32_t(m_CellCoords.size())};
            m_CellCoords.push_back(_Coords);
            return uint32_t(entry.cell);
        }
    }
}

void HashGrid::Grow()
{
    // Only slots move; cell numbers stay the same, so entries already recorded remain valid.
    std::vector<Slot> old(m_Slots.size() * 2, Slot{0, -1});
    old.swap(m_Slots);
    for (const Slot& entry : old)
    {
        if (entry.cell < 0)
            continue;
        size_t slot = SlotOf(entry.key);
        while (m_Slots[slot].cell >= 0)
            slot = (slot + 1) & (m_Slots.size() - 1);
        m_Slots[slot] = entry;
    }
}

} // namespace Engine
