// Uniform grid over the bounding squares of circles on the ground plane: lists the circles that
// may overlap a circle or cover a point, so the outline never tests every pair.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

struct GridDisc
{
    double m_X = 0.0;
    double m_Z = 0.0;
    double m_Radius = 0.0;
};

class CircleGrid
{
public:
    struct CellRange
    {
        int m_MinX, m_MinZ, m_MaxX, m_MaxZ; // inclusive
    };

    // A copy of the disc sits in every cell it touches, so a scan reads one cell straight through.
    struct Entry
    {
        GridDisc m_Disc;
        int m_Index; // in the list given to Build (or renumbered): ascending within each cell
    };

    // Indexes the discs, each bounding square widened by _Margin. Keeps its buffers between builds.
    void Build(std::span<const GridDisc> _Discs, double _Margin);

    // Gives each entry the index _NewIndex[its index], and drops those given -1. The new indices
    // must keep the order of the old ones.
    void Renumber(std::span<const int> _NewIndex);

    // Cells are numbered row by row.
    size_t GetCellCount() const { return m_CellStart.size() - 1; }
    size_t GetCellIndex(double _X, double _Z) const
    {
        return size_t(CellZ(_Z)) * size_t(m_SizeX) + size_t(CellX(_X));
    }

    // The indexed discs whose widened square may contain the point.
    std::span<const Entry> GetCellAt(double _X, double _Z) const { return GetCell(CellX(_X), CellZ(_Z)); }

    // The cells a disc's widened square touches.
    CellRange GetCells(const GridDisc& _Disc) const
    {
        double reach = _Disc.m_Radius + m_Margin;
        return {CellX(_Disc.m_X - reach), CellZ(_Disc.m_Z - reach), CellX(_Disc.m_X + reach),
                CellZ(_Disc.m_Z + reach)};
    }

    std::span<const Entry> GetCell(int _X, int _Z) const
    {
        size_t cell = size_t(_Z) * size_t(m_SizeX) + size_t(_X);
        return std::span<const Entry>(m_Entries).subspan(size_t(m_CellStart[cell]),
                                                         size_t(m_CellStart[cell + 1] - m_CellStart[cell]));
    }

private:
    // Points just outside the grid (rounding) fall into the border cell. Clamped before the
    // cast, which then rounds down: std::floor costs a call here.
    static int ToCell(double _Offset, int _Size) { return int(std::clamp(_Offset, 0.0, double(_Size - 1))); }
    int CellX(double _X) const { return ToCell((_X - m_MinX) * m_InvCellSize, m_SizeX); }
    int CellZ(double _Z) const { return ToCell((_Z - m_MinZ) * m_InvCellSize, m_SizeZ); }

    double m_Margin = 0.0;
    double m_MinX = 0.0;
    double m_MinZ = 0.0;
    double m_InvCellSize = 1.0;
    int m_SizeX = 0;
    int m_SizeZ = 0;
    std::vector<int> m_CellStart; // m_SizeX * m_SizeZ + 1 offsets into m_Entries
    std::vector<Entry> m_Entries;
    std::vector<CellRange> m_Ranges; // per disc while building
};
