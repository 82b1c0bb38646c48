// Broad phase: a uniform grid of cubic cells kept in a hash table, refilled every step. Items are small
// integers (the caller's packed indices); an item is listed in every cell its bounds touch, and items
// too large for the grid sit on a list of their own.
//
// Use: Clear, Insert each item, Finish, then ForEachPair and Query as often as needed.
#pragma once

#include "platform/physics/Shape.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine
{

class HashGrid
{
public:
    // Empties the grid; item numbers of the coming inserts are below _ItemCount.
    void Clear(float _CellSize, size_t _ItemCount);
    void Insert(uint32_t _Item, const Aabb& _Bounds);
    // Groups the entries cell by cell.
    void Finish();

    // Calls _Visit(a, b) exactly once for every two items that share a cell (or where one is too large
    // for the grid). A pair is met in every cell both touch; it is taken in the first of them, the one
    // at the larger of their lowest cell coordinates.
    template <class Visit> void ForEachPair(Visit&& _Visit) const
    {
        for (uint32_t cell = 0; cell < m_CellCoords.size(); ++cell)
        {
            const CellCoords& here = m_CellCoords[cell];
            const uint32_t end = m_CellStart[cell + 1];
            for (uint32_t i = m_CellStart[cell]; i < end; ++i)
            {
                const uint32_t a = m_CellItems[i];
                const CellCoords& lowA = m_LowestCell[a];
                for (uint32_t j = i + 1; j < end; ++j)
                {
                    const uint32_t b = m_CellItems[j];
                    const CellCoords& lowB = m_LowestCell[b];
                    if (std::max(lowA.x, lowB.x) == here.x && std::max(lowA.y, lowB.y) == here.y &&
                        std::max(lowA.z, lowB.z) == here.z)
                        _Visit(a, b);
                }
            }
        }
        for (size_t i = 0; i < m_Oversized.size(); ++i)
        {
            for (size_t j = i + 1; j < m_Oversized.size(); ++j)
                _Visit(m_Oversized[i], m_Oversized[j]);
            for (uint32_t item : m_Listed)
                _Visit(m_Oversized[i], item);
        }
    }

    // Calls _Visit(item) once for each item listed in a cell that _Bounds touches, and for each item too
    // large for the grid (the caller tests the bounds themselves).
    template <class Visit> void Query(const Aabb& _Bounds, Visit&& _Visit)
    {
        if (++m_Stamp == 0)
        {
            std::fill(m_Visited.begin(), m_Visited.end(), 0u);
            m_Stamp = 1;
        }
        auto visitOnce = [&](uint32_t _Item)
        {
            if (m_Visited[_Item] == m_Stamp)
                return;
            m_Visited[_Item] = m_Stamp;
            _Visit(_Item);
        };
        for (uint32_t item : m_Oversized)
            visitOnce(item);
        const CellRange range = RangeOf(_Bounds);
        if (range.Count() > c_MaxCellsPerItem)
        {
            for (uint32_t item : m_Listed)
                visitOnce(item);
            return;
        }
        for (int z = range.low.z; z <= range.high.z; ++z)
            for (int y = range.low.y; y <= range.high.y; ++y)
                for (int x = range.low.x; x <= range.high.x; ++x)
                {
                    const int32_t cell = CellIndex({x, y, z});
                    if (cell < 0)
                        continue;
                    for (uint32_t i = m_CellStart[cell]; i < m_CellStart[cell + 1]; ++i)
                        visitOnce(m_CellItems[i]);
                }
    }

private:
    static constexpr int64_t c_MaxCellsPerItem = 64;

    struct CellCoords
    {
        int x, y, z;
    };
    struct CellRange
    {
        CellCoords low, high;
        int64_t Count() const
        {
            return int64_t(high.x - low.x + 1) * (high.y - low.y + 1) * (high.z - low.z + 1);
        }
    };
    struct Slot
    {
        uint64_t key;
        int32_t cell; // -1: empty
    };
    struct Entry
    {
        uint32_t cell;
        uint32_t item;
    };

    CellRange RangeOf(const Aabb& _Bounds) const;
    static uint64_t KeyOf(const CellCoords& _Coords);
    size_t SlotOf(uint64_t _Key) const;
    int32_t CellIndex(const CellCoords& _Coords) const;
    uint32_t Claim(const CellCoords& _Coords);
    void Grow();

    float m_InverseCellSize = 1.f;
    std::vector<Slot> m_Slots; // open addressing, power-of-two size, key → cell
    std::vector<CellCoords> m_CellCoords;
    std::vector<uint32_t> m_CellStart; // items of cell c: m_CellItems[m_CellStart[c] .. m_CellStart[c + 1])
    std::vector<uint32_t> m_CellItems;
    std::vector<Entry> m_Entries;
    std::vector<CellCoords> m_LowestCell; // by item
    std::vector<uint32_t> m_Listed;       // items in cells
    std::vector<uint32_t> m_Oversized;
    std::vector<uint32_t> m_Visited;
    uint32_t m_Stamp = 0;
};

} // namespace Engine
