// Checks of an outline against the circles alone, independent of how it was computed: arcs join
// end to start, arc ends are corners of the union, arc middles lie on its border, and the area and
// border length the arcs enclose match a dense sampling of the circles. Also random layouts.
#pragma once

#include "oxygen/CircleOutline.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Lone groups must be closed (safe angle 0) for the area to add up.
void ExpectOutlineOfUnion(std::span<const OutlineCircle> _Circles, const OutlineCircle* _PlayerCircle,
                          std::span<const CircleOutline::ArcGroup> _Groups);

struct Layout
{
    std::vector<OutlineCircle> m_Circles;
    std::optional<OutlineCircle> m_Player;
    const OutlineCircle* GetPlayer() const { return m_Player ? &*m_Player : nullptr; }
};

// _Count overlapping circles of radius 1 to 4 (about one in ten inactive), and a player circle
// half of the time: rings, holes and chains in general position.
Layout MakeRandomLayout(uint32_t _Seed, int _Count);
