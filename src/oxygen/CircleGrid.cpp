/*
 * Sorts discs into a uniform grid stored in two flat arrays: m_Entries holds the disc copies
 * grouped by cell, and m_CellStart holds where each group begins, plus a closing offset. Build
 * chooses the cell size and fills both arrays; Renumber then changes or drops entries in place
 * without a rebuild. Lookups and Renumber need a Build first.
 */
#include "oxygen/CircleGrid.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double c_CellsPerRadius = 2.0;
// At most about 4 cells per indexed disc, so one huge disc cannot blow the grid up.
int MaxCellsPerSide(size_t _Count)
{
    // For example, 9 discs allow 6 cells a side, 36 in all; no discs still give 1.
    return std::max(1, int(std::ceil(2.0 * std::sqrt(double(_Count)))));
}
} // namespace

void CircleGrid::Build(std::span<const GridDisc> _Discs, double _Margin)
{
    m_Margin = _Margin;
    double minX = 0.0, minZ = 0.0, maxX = 0.0, maxZ = 0.0, radiusSum = 0.0;
    size_t count = 0;
    for (size_t i = 0; i < _Discs.size(); ++i)
    {
        const GridDisc& disc = _Discs[i];
        double reach = disc.m_Radius + _Margin;
        if (count == 0)
        {
            // The first disc replaces the initial zeros, so the origin is not forced into the
            // bounds.
            minX = disc.m_X - reach, maxX = disc.m_X + reach;
            minZ = disc.m_Z - reach, maxZ = disc.m_Z + reach;
        }
        minX = std::min(minX, disc.m_X - reach), maxX = std::max(maxX, disc.m_X + reach);
        minZ = std::min(minZ, disc.m_Z - reach), maxZ = std::max(maxZ, disc.m_Z + reach);
        radiusSum += disc.m_Radius;
        ++count;
    }

    // Cells about one mean diameter wide, but never more cells than MaxCellsPerSide allows.
    int maxSide = MaxCellsPerSide(count);
    double extent = std::max(maxX - minX, maxZ - minZ);
    // The larger size wins. Four discs of radius 1 spread over 40 units have a mean diameter of 2,
    // but at most 4 cells a side, so cells become 40 / 4 = 10 wide.
    double cellSize =
        count > 0 ? std::max(c_CellsPerRadius * radiusSum / double(count), extent / maxSide) : 1.0;
    // Discs of radius 0 at one point with no margin give a size of 0, which could not be inverted.
    if (!(cellSize > 0.0))
        cellSize = 1.0;
    m_MinX = minX;
    m_MinZ = minZ;
    m_InvCellSize = 1.0 / cellSize;
    m_SizeX = std::clamp(int(std::ceil((maxX - minX) * m_InvCellSize)), 1, maxSide);
    m_SizeZ = std::clamp(int(std::ceil((maxZ - minZ) * m_InvCellSize)), 1, maxSide);

    m_CellStart.assign(size_t(m_SizeX) * size_t(m_SizeZ) + 1, 0);
    // GetCells uses the origin, cell size and grid size, so the ranges can only be computed after
    // those are set.
    m_Ranges.clear();
    for (const GridDisc& disc : _Discs)
        m_Ranges.push_back(GetCells(disc));
    // The first pass counts entries per cell, the second places them. Counts of 2, 0 and 1 are
    // stored one slot late as 0, 2, 0, 1 and sum up to the starts 0, 2, 2, 3. Placing in list
    // order keeps the indices ascending within each cell.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t i = 0; i < _Discs.size(); ++i)
        {
            const CellRange& cells = m_Ranges[i];
            for (int z = cells.m_MinZ; z <= cells.m_MaxZ; ++z)
                for (int x = cells.m_MinX; x <= cells.m_MaxX; ++x)
                {
                    size_t cell = size_t(z) * size_t(m_SizeX) + size_t(x);
                    if (pass == 0)
                        ++m_CellStart[cell + 1];
                    else
                        m_Entries[size_t(m_CellStart[cell]++)] = {_Discs[i], int(i)};
                }
        }
        if (pass == 0)
        {
            for (size_t c = 1; c < m_CellStart.size(); ++c)
                m_CellStart[c] += m_CellStart[c - 1];
            m_Entries.resize(size_t(m_CellStart.back()));
        }
    }
    // The second pass moved every start to the next cell's start: shift back.
    for (size_t c = m_CellStart.size() - 1; c > 0; --c)
        m_CellStart[c] = m_CellStart[c - 1];
    m_CellStart[0] = 0;
}

void CircleGrid::Renumber(std::span<const int> _NewIndex)
{
    size_t kept = 0;
    for (size_t cell = 0; cell + 1 < m_CellStart.size(); ++cell)
    {
        // The end is read from the next cell's start, which still holds its old value because the
        // loop has not reached it.
        size_t begin = size_t(m_CellStart[cell]), end = size_t(m_CellStart[cell + 1]);
        m_CellStart[cell] = int(kept);
        for (size_t e = begin; e < end; ++e)
        {
            int index = _NewIndex[size_t(m_Entries[e].m_Index)];
            // kept never passes e, so compacting in place overwrites no unread entry. With
            // _NewIndex {0, -1, 1}, cells holding 0, 2 and 1, 2 become 0, 1 and 1, and the starts
            // 0, 2, 4 become 0, 2, 3.
            if (index >= 0)
                m_Entries[kept++] = {m_Entries[e].m_Disc, index};
        }
    }
    // The loop stops short of the closing offset, which must match the new total for the last
    // cell's length to be right.
    m_CellStart.back() = int(kept);
    m_Entries.resize(kept);
}
