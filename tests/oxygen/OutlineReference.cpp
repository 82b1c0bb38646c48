/*
 * Computes the border of a union of circles by brute force. Active circles are copied to a working
 * list and those inside another are dropped; the crossings of each pair that no third circle
 * covers are then kept and merged into groups that share circles. Each group is chained into
 * closed loops, and each loop becomes one arc group, followed by the circles that cross nothing.
 * Crossings refer to circles by working index, while the arcs returned carry the caller's index,
 * so the hulls are built from the caller's circles at the end.
 */
#include "OutlineReference.h"

#include "oxygen/CircleMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using Intersection = CircleOutline::Intersection;

// m_Source is the index in the caller's list, or c_PlayerCircle; it survives the erasing that
// shifts working indices.
struct Working
{
    OutlineCircle m_Circle;
    int m_Source;
};

// Merging and swapping move entries about, so the order in which they were found is kept with
// them.
struct Entry
{
    Intersection m_Intersection;
    int m_Order; // position in pair order
};

double Distance(const OutlineCircle& _Circle, double _X, double _Z)
{
    double dx = _X - double(_Circle.m_Center.x), dz = _Z - double(_Circle.m_Center.z);
    return std::sqrt(dx * dx + dz * dz);
}

double AngleOn(const OutlineCircle& _Circle, double _X, double _Z)
{
    return GetDirectionAngle(_X - double(_Circle.m_Center.x), _Z - double(_Circle.m_Center.z));
}

// The pair that made the point is left out, since rounding could put the point just inside either
// of them.
bool IsInsideOtherCircle(const std::vector<Working>& _W, double _X, double _Z, size_t _From, size_t _To)
{
    for (size_t k = 0; k < _W.size(); ++k)
    {
        if (k != _From && k != _To && Distance(_W[k].m_Circle, _X, _Z) < double(_W[k].m_Circle.m_Radius))
            return true;
    }
    return false;
}

// Degrees forward from one angle to the other, above 0 and at most 360: 240 to 120 gives 240, and
// equal angles give a full turn.
float Turn(float _From, float _To)
{
    float turn = _To - _From;
    return turn <= 0.f ? turn + 360.f : turn;
}

// Chains the group; returns where each loop ends.
std::vector<size_t> OrderIntersGroup(std::vector<Entry>& _Group)
{
    // Works in place: entries up to i are already chained, and the best successor is swapped into
    // i + 1. The border leaves a crossing on its To circle, so the successor is the crossing that
    // comes in on that circle after the smallest turn.
    std::vector<size_t> loopEnds;
    size_t loopStart = 0;
    for (size_t i = 0; i + 1 < _Group.size(); ++i)
    {
        const Intersection& here = _Group[i].m_Intersection;
        size_t best = _Group.size();
        float bestTurn = std::numeric_limits<float>::infinity();
        // The loop's own start competes as a successor, and wins ties. Without it a chain would
        // run past its closing point into the crossings of another loop, such as a hole.
        if (_Group[loopStart].m_Intersection.m_FromIndex == here.m_ToIndex)
        {
            best = loopStart;
            bestTurn = Turn(here.m_ToAngle, _Group[loopStart].m_Intersection.m_FromAngle);
        }
        for (size_t j = i + 1; j < _Group.size(); ++j)
        {
            const Intersection& there = _Group[j].m_Intersection;
            if (there.m_FromIndex != here.m_ToIndex)
                continue;
            float turn = Turn(here.m_ToAngle, there.m_FromAngle);
            if (turn < bestTurn)
            {
                best = j;
                bestTurn = turn;
            }
        }
        // The loop ends when its start is nearest or nothing continues it. The next one begins at
        // the earliest found of the remaining entries, as the swaps have disturbed their order.
        if (best == loopStart || best == _Group.size())
        {
            loopEnds.push_back(i + 1);
            loopStart = i + 1;
            best = size_t(std::min_element(_Group.begin() + ptrdiff_t(i) + 1, _Group.end(),
                                           [](const Entry& _A, const Entry& _B)
                                           { return _A.m_Order < _B.m_Order; }) -
                          _Group.begin());
        }
        std::swap(_Group[i + 1], _Group[best]);
    }
    loopEnds.push_back(_Group.size());
    return loopEnds;
}

// Points are at least _PerimeterOffset apart along the arc. An arc of 240 degrees at radius 2 is
// 8.38 long: an offset of 2 gives 4 points 60 degrees apart, without the end, where the next arc
// starts. An offset of 20 gives none, so both ends are used instead.
void AddArcToHull(const CircleOutline::Arc& _Arc, const OutlineCircle& _Circle, float _PerimeterOffset,
                  CircleOutline::Hull& _Hull)
{
    float span = _Arc.m_ToAngle > _Arc.m_FromAngle ? _Arc.m_ToAngle - _Arc.m_FromAngle
                                                   : 360.f - _Arc.m_FromAngle + _Arc.m_ToAngle;
    int n = int(std::floor(span / 360.f * 6.28318530717958647692f * _Circle.m_Radius / _PerimeterOffset));
    std::vector<float> angles;
    if (n >= 1)
        for (int k = 0; k < n; ++k)
            angles.push_back(_Arc.m_FromAngle + float(k) * span / float(n));
    else
        angles = {_Arc.m_FromAngle, _Arc.m_ToAngle};
    for (float angle : angles)
    {
        glm::vec3 point = GetPointOnCircle(_Circle.m_Center, _Circle.m_Radius, angle);
        _Hull.m_HullXYZ.push_back(point);
        _Hull.m_HullXZ.push_back({point.x, point.z});
    }
}
} // namespace

std::vector<CircleOutline::ArcGroup> ReferenceOutline(std::span<const OutlineCircle> _Circles,
                                                      const OutlineCircle* _PlayerCircle,
                                                      const OutlineSettings& _Settings)
{
    std::vector<Working> w;
    if (_PlayerCircle && _PlayerCircle->m_IsActive)
        w.push_back({*_PlayerCircle, CircleOutline::c_PlayerCircle});
    for (size_t i = 0; i < _Circles.size(); ++i)
        if (_Circles[i].m_IsActive)
            w.push_back({_Circles[i], int(i)});

    // After an erase the next circle has moved into place i, so i stays. The test is strict: in a
    // circle of radius 5, one of radius 1 goes when 3 from the centre (5 > 4) but stays when 4
    // away (5 > 5 fails).
    for (size_t i = 0; i < w.size();)
    {
        bool isContained = false;
        for (size_t j = 0; j < w.size() && !isContained; ++j)
        {
            const OutlineCircle& a = w[i].m_Circle;
            isContained =
                j != i && double(w[j].m_Circle.m_Radius) >
                              Distance(w[j].m_Circle, a.m_Center.x, a.m_Center.z) + double(a.m_Radius);
        }
        if (isContained)
            w.erase(w.begin() + ptrdiff_t(i));
        else
            ++i;
    }

    // Contained circles must be gone by now: they cross nothing and would be taken for lone ones.
    std::vector<bool> isLone(w.size(), true);
    std::vector<std::vector<Entry>> groups;
    int order = 0;
    for (size_t i = 0; i < w.size(); ++i)
        for (size_t j = i + 1; j < w.size(); ++j)
        {
            const OutlineCircle& a = w[i].m_Circle;
            const OutlineCircle& b = w[j].m_Circle;
            double ra = a.m_Radius, rb = b.m_Radius;
            double vx = double(b.m_Center.x) - double(a.m_Center.x),
                   vz = double(b.m_Center.z) - double(a.m_Center.z);
            double d = std::sqrt(vx * vx + vz * vz);
            double tiny = std::numeric_limits<float>::denorm_min();
            // Skips pairs that are apart, nested or identical; the last two cases also keep a d of
            // 0 out of the divisions below.
            if (d > ra + rb || d < std::abs(ra - rb) || (d < tiny && std::abs(ra - rb) < tiny))
                continue;
            // Cleared even if both crossings turn out covered: such a circle may be buried under
            // several others and must not come back as a full one.
            isLone[i] = isLone[j] = false;
            // Distance from a's centre to the chord, and half the chord's length. Radii of 2 with
            // centres at x 0 and 2 give 1 and 1.732, so the crossings are (1, 1.732) and (1,
            // -1.732).
            double along = (d * d + ra * ra - rb * rb) / (2.0 * d);
            double h = std::sqrt(ra * ra - along * along);
            double mx = double(a.m_Center.x) + vx / d * along, mz = double(a.m_Center.z) + vz / d * along;
            std::vector<Entry> group;
            double x1 = mx - h * vz / d, z1 = mz + h * vx / d;
            if (!IsInsideOtherCircle(w, x1, z1, i, j))
                group.push_back({{glm::vec3(float(x1), 0.f, float(z1)), int(i),
                                  ToFloatAngle(AngleOn(a, x1, z1)), int(j), ToFloatAngle(AngleOn(b, x1, z1))},
                                 order++});
            // At the second crossing the border passes from b to a, so the roles of the two are
            // swapped.
            double x2 = mx + h * vz / d, z2 = mz - h * vx / d;
            if (!IsInsideOtherCircle(w, x2, z2, i, j))
                group.push_back({{glm::vec3(float(x2), 0.f, float(z2)), int(j),
                                  ToFloatAngle(AngleOn(b, x2, z2)), int(i), ToFloatAngle(AngleOn(a, x2, z2))},
                                 order++});
            if (!group.empty())
                groups.push_back(group);
        }

    auto shareCircle = [](const std::vector<Entry>& _First, const std::vector<Entry>& _Second)
    {
        for (const Entry& a : _First)
            for (const Entry& b : _Second)
            {
                const Intersection &x = a.m_Intersection, &y = b.m_Intersection;
                if (x.m_FromIndex == y.m_FromIndex || x.m_FromIndex == y.m_ToIndex ||
                    x.m_ToIndex == y.m_FromIndex || x.m_ToIndex == y.m_ToIndex)
                    return true;
            }
        return false;
    };
    // The scan restarts after each merge, because the grown group may now share a circle with one
    // already passed over.
    for (bool merged = true; merged;)
    {
        merged = false;
        for (size_t k = 0; k < groups.size() && !merged; ++k)
            for (size_t a = k + 1; a < groups.size() && !merged; ++a)
                if (shareCircle(groups[k], groups[a]))
                {
                    groups[k].insert(groups[k].end(), groups[a].begin(), groups[a].end());
                    groups.erase(groups.begin() + ptrdiff_t(a));
                    merged = true;
                }
    }

    std::vector<CircleOutline::ArcGroup> result;
    for (std::vector<Entry>& group : groups)
    {
        size_t begin = 0;
        for (size_t end : OrderIntersGroup(group))
        {
            CircleOutline::ArcGroup arcs;
            for (size_t l = begin; l < end; ++l)
            {
                const Intersection& here = group[l].m_Intersection;
                // The last crossing of a loop leads back to its first, which closes it.
                const Intersection& next = group[l + 1 < end ? l + 1 : begin].m_Intersection;
                arcs.m_Arcs.push_back({w[size_t(here.m_ToIndex)].m_Source, here.m_ToAngle, next.m_FromAngle});
            }
            result.push_back(arcs);
            begin = end;
        }
    }
    // A lone circle has no crossing to start from, so its arc starts at 0 and stops short by the
    // safe angle: 10 gives 0 to 350.
    for (size_t i = 0; i < w.size(); ++i)
        if (isLone[i])
            result.push_back({{{w[i].m_Source, 0.f, 360.f - _Settings.m_SafeAngle}}, {}});

    for (CircleOutline::ArcGroup& group : result)
        for (const CircleOutline::Arc& arc : group.m_Arcs)
        {
            const OutlineCircle& circle = arc.m_Circle == CircleOutline::c_PlayerCircle
                                              ? *_PlayerCircle
                                              : _Circles[size_t(arc.m_Circle)];
            AddArcToHull(arc, circle, _Settings.m_PerimeterOffset, group.m_Hull);
        }
    return result;
}
