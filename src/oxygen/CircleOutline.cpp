#include "oxygen/CircleOutline.h"

#include "oxygen/CircleMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace
{
// Points nearer than this (world units) to the edge of a third circle are on that edge as far as
// float input can tell: three circles through one point, or nearly. Such a point is judged by
// probing the two circles this far before and after it. Far above the rounding of doubles at
// c_MaxCoordinate, far below anything a wall shows.
constexpr double c_Tolerance = 1e-6;
constexpr double c_DegreesToRadians = 0.017453292519943295769237;
constexpr float c_TwoPi = 6.28318530717958647692f;

bool IsUsable(const OutlineCircle& _Circle)
{
    const glm::vec3& c = _Circle.m_Center;
    float limit = CircleOutline::c_MaxCoordinate;
    return std::abs(c.x) <= limit && std::abs(c.y) <= limit && std::abs(c.z) <= limit &&
           _Circle.m_Radius >= 0.f && _Circle.m_Radius <= limit; // false for NaN too
}

double Distance(const GridDisc& _Disc, const glm::dvec2& _Point)
{
    double dx = _Point.x - _Disc.m_X, dz = _Point.y - _Disc.m_Z;
    return std::sqrt(dx * dx + dz * dz);
}

// Touching from inside counts as inside: such a circle adds nothing to the border, and keeping
// it would draw its whole edge inside the other. Identical circles do not contain each other.
bool Contains(const GridDisc& _Outer, const GridDisc& _Inner)
{
    if (!(_Outer.m_Radius > _Inner.m_Radius))
        return false;
    double dx = _Inner.m_X - _Outer.m_X, dz = _Inner.m_Z - _Outer.m_Z,
           gap = _Outer.m_Radius - _Inner.m_Radius;
    if (dx * dx + dz * dz > gap * gap * (1.0 + 1e-9))
        return false; // clearly not inside: spare the square root
    return gap >= Distance(_Outer, {_Inner.m_X, _Inner.m_Z});
}

// Whether the two circles may share a point, with room for the tolerance on both: only such a
// circle can cover, or nearly cover, a point of the other.
bool MayOverlap(const GridDisc& _A, const GridDisc& _B)
{
    double dx = _B.m_X - _A.m_X, dz = _B.m_Z - _A.m_Z, reach = _A.m_Radius + _B.m_Radius + 2.0 * c_Tolerance;
    return dx * dx + dz * dz <= reach * reach * (1.0 + 1e-9);
}

bool IsIdentical(const GridDisc& _A, const GridDisc& _B)
{
    return _A.m_X == _B.m_X && _A.m_Z == _B.m_Z && _A.m_Radius == _B.m_Radius;
}

double AngleOn(const GridDisc& _Disc, const glm::dvec2& _Point)
{
    return GetDirectionAngle(_Point.x - _Disc.m_X, _Point.y - _Disc.m_Z);
}

// The point a short step along the circle from the one at _Degrees (forward for _Sign = 1).
glm::dvec2 Probe(const GridDisc& _Disc, double _Degrees, double _Sign)
{
    double step = _Disc.m_Radius > c_Tolerance * 100.0 ? c_Tolerance / _Disc.m_Radius : 0.01;
    double radians = _Degrees * c_DegreesToRadians + _Sign * step;
    return {_Disc.m_X + std::cos(radians) * _Disc.m_Radius, _Disc.m_Z - std::sin(radians) * _Disc.m_Radius};
}
} // namespace

void CircleOutline::Refresh(std::span<const OutlineCircle> _Circles, const OutlineCircle* _PlayerCircle,
                            const OutlineSettings& _Settings)
{
    m_GroupCount = 0;
    BuildWorkingList(_Circles, _PlayerCircle);
    FindNeighbours();
    FindAllIntersections();
    BuildGroups();

    float safeAngle =
        _Settings.m_SafeAngle >= 0.f && _Settings.m_SafeAngle < 360.f ? _Settings.m_SafeAngle : 0.f;
    for (size_t i = 0; i < m_Working.size(); ++i)
    {
        if (m_IsLone[i])
            NewArcGroup().m_Arcs.push_back({m_Working[i].m_Source, 0.f, 360.f - safeAngle});
    }
    RefreshArcGroups(_Circles, _PlayerCircle, _Settings.m_PerimeterOffset);
}

void CircleOutline::BuildWorkingList(std::span<const OutlineCircle> _Circles,
                                     const OutlineCircle* _PlayerCircle)
{
    m_Candidates.clear();
    auto add = [this](const OutlineCircle& _Circle, int _Source)
    {
        if (_Circle.m_IsActive && IsUsable(_Circle))
        {
            GridDisc disc{_Circle.m_Center.x, _Circle.m_Center.z, _Circle.m_Radius};
            m_Candidates.push_back({disc, _Source, -1});
        }
    };
    if (_PlayerCircle)
        add(*_PlayerCircle, c_PlayerCircle);
    for (size_t i = 0; i < _Circles.size(); ++i)
        add(_Circles[i], int(i));

    m_CandidateDiscs.clear();
    for (const WorkCircle& circle : m_Candidates)
        m_CandidateDiscs.push_back(circle.m_Disc);
    // Widened by the tolerance, the same grid later finds the circles near each working circle.
    m_Grid.Build(m_CandidateDiscs, c_Tolerance);

    // Drop the circles inside another. Containment is transitive, so testing against every
    // candidate gives the same list as dropping them one by one.
    m_Working.clear();
    m_WorkingIndex.assign(m_Candidates.size(), -1);
    for (size_t i = 0; i < m_Candidates.size(); ++i)
    {
        const GridDisc& disc = m_CandidateDiscs[i];
        bool isContained = false;
        int original = -1;
        for (const CircleGrid::Entry& entry : m_Grid.GetCellAt(disc.m_X, disc.m_Z))
        {
            int j = entry.m_Index;
            if (size_t(j) == i)
                continue;
            if (Contains(entry.m_Disc, disc))
            {
                isContained = true;
                break;
            }
            if (size_t(j) < i && original < 0 && IsIdentical(entry.m_Disc, disc))
                original = j;
        }
        if (isContained)
            continue;
        m_WorkingIndex[i] = int(m_Working.size());
        WorkCircle circle = m_Candidates[i];
        circle.m_Original = original >= 0 ? m_WorkingIndex[size_t(original)] : -1;
        m_Working.push_back(circle);
    }

    // Identical circles are the same set: only the first takes part in intersections.
    m_Discs.clear();
    m_Skip.clear();
    for (const WorkCircle& circle : m_Working)
    {
        m_Discs.push_back(circle.m_Disc);
        m_Skip.push_back(circle.m_Original >= 0 ? 1 : 0);
    }
    // From now on the grid holds working circles, without duplicates.
    for (int& index : m_WorkingIndex)
    {
        if (index >= 0 && m_Skip[size_t(index)])
            index = -1;
    }
    m_Grid.Renumber(m_WorkingIndex);

    // Circles near each other are visited one after the other, so their data stays in cache.
    m_CellFill.assign(m_Grid.GetCellCount() + 1, 0);
    for (const GridDisc& disc : m_Discs)
        ++m_CellFill[m_Grid.GetCellIndex(disc.m_X, disc.m_Z) + 1];
    std::partial_sum(m_CellFill.begin(), m_CellFill.end(), m_CellFill.begin());
    m_SpatialOrder.resize(m_Discs.size());
    for (size_t i = 0; i < m_Discs.size(); ++i)
        m_SpatialOrder[size_t(m_CellFill[m_Grid.GetCellIndex(m_Discs[i].m_X, m_Discs[i].m_Z)]++)] = int(i);
}

void CircleOutline::FindNeighbours()
{
    size_t count = m_Working.size();
    m_Seen.assign(count, -1);
    m_Later.clear();
    m_LaterRange.resize(count);
    for (int index : m_SpatialOrder)
    {
        size_t i = size_t(index);
        size_t begin = m_Later.size();
        if (!m_Skip[i])
        {
            const GridDisc& disc = m_Discs[i];
            CircleGrid::CellRange cells = m_Grid.GetCells(disc);
            for (int z = cells.m_MinZ; z <= cells.m_MaxZ; ++z)
                for (int x = cells.m_MinX; x <= cells.m_MaxX; ++x)
                {
                    // Later circles come last in a cell: read it from the end.
                    std::span<const CircleGrid::Entry> cell = m_Grid.GetCell(x, z);
                    for (auto entry = cell.rbegin(); entry != cell.rend() && size_t(entry->m_Index) > i;
                         ++entry)
                    {
                        int j = entry->m_Index;
                        if (m_Seen[size_t(j)] == int(i))
                            continue;
                        m_Seen[size_t(j)] = int(i);
                        if (MayOverlap(disc, entry->m_Disc))
                            m_Later.push_back(j);
                    }
                }
            std::sort(m_Later.begin() + ptrdiff_t(begin), m_Later.end());
        }
        m_LaterRange[i] = {int(begin), int(m_Later.size())};
    }

    // Both ways round, in no particular order.
    m_NearStart.assign(count + 1, 0);
    for (size_t i = 0; i < count; ++i)
        for (int j : GetLater(i))
        {
            ++m_NearStart[i + 1];
            ++m_NearStart[size_t(j) + 1];
        }
    std::partial_sum(m_NearStart.begin(), m_NearStart.end(), m_NearStart.begin());
    m_Near.resize(size_t(m_NearStart.back()));
    m_NearFill.assign(m_NearStart.begin(), m_NearStart.end() - 1);
    for (size_t i = 0; i < count; ++i)
        for (int j : GetLater(i))
        {
            m_Near[size_t(m_NearFill[i]++)] = j;
            m_Near[size_t(m_NearFill[size_t(j)]++)] = int(i);
        }
}

std::span<const int> CircleOutline::GetLater(size_t _Index) const
{
    Range range = m_LaterRange[_Index];
    return std::span<const int>(m_Later).subspan(size_t(range.m_Begin), size_t(range.m_End - range.m_Begin));
}

std::span<const int> CircleOutline::GetNear(size_t _Index) const
{
    return std::span<const int>(m_Near).subspan(size_t(m_NearStart[_Index]),
                                                size_t(m_NearStart[_Index + 1] - m_NearStart[_Index]));
}

void CircleOutline::FindAllIntersections()
{
    size_t count = m_Working.size();
    m_IsLone.assign(count, 1);
    m_Parent.resize(count);
    std::iota(m_Parent.begin(), m_Parent.end(), 0);
    m_Found.clear();
    m_FoundRange.resize(count);
    m_LastCover = -1;

    for (int index : m_SpatialOrder)
    {
        size_t i = size_t(index), begin = m_Found.size();
        for (int j : GetLater(i))
        {
            PairResult pair = FindIntersections(int(i), j);
            if (pair.m_IsApart)
                continue;
            m_IsLone[i] = 0;
            m_IsLone[size_t(j)] = 0;
            if (pair.m_HasFirst)
                m_Found.push_back(pair.m_First);
            if (pair.m_HasSecond)
                m_Found.push_back(pair.m_Second);
            if (pair.m_HasFirst || pair.m_HasSecond)
                MergeIfNeeded(int(i), j);
        }
        m_FoundRange[i] = {int(begin), int(m_Found.size())};
    }
    // Back in pair order (i ascending, then j): the group order follows the first intersections.
    m_Intersections.clear();
    for (Range range : m_FoundRange)
        m_Intersections.insert(m_Intersections.end(), m_Found.begin() + range.m_Begin,
                               m_Found.begin() + range.m_End);
    // A duplicate overlaps exactly what its original overlaps.
    for (size_t i = 0; i < count; ++i)
    {
        if (m_Working[i].m_Original >= 0)
            m_IsLone[i] = m_IsLone[size_t(m_Working[i].m_Original)];
    }
}

CircleOutline::PairResult CircleOutline::FindIntersections(int _FromIndex, int _ToIndex)
{
    PairResult result;
    const GridDisc& a = m_Discs[size_t(_FromIndex)];
    const GridDisc& b = m_Discs[size_t(_ToIndex)];
    double vx = b.m_X - a.m_X, vz = b.m_Z - a.m_Z, reach = a.m_Radius + b.m_Radius;
    if (vx * vx + vz * vz > reach * reach * (1.0 + 1e-12))
        return result; // clearly apart: spare the square root
    double d = std::sqrt(vx * vx + vz * vz);
    double difference = std::abs(a.m_Radius - b.m_Radius);
    constexpr double tiny = std::numeric_limits<float>::denorm_min();
    if (d > a.m_Radius + b.m_Radius || d < difference || (d < tiny && difference < tiny))
        return result;
    result.m_IsApart = false;

    double along = (d * d + a.m_Radius * a.m_Radius - b.m_Radius * b.m_Radius) / (2.0 * d);
    // Tangent circles may round to a tiny negative square.
    double h = std::sqrt(std::max(0.0, a.m_Radius * a.m_Radius - along * along));
    double mx = a.m_X + vx / d * along, mz = a.m_Z + vz / d * along;
    glm::dvec2 first(mx - h * vz / d, mz + h * vx / d);
    glm::dvec2 second(mx + h * vz / d, mz - h * vx / d);

    // First point: the border leaves A for B; second point: it leaves B for A.
    result.m_HasFirst = MakeIntersection(first, _FromIndex, _ToIndex, result.m_First);
    result.m_HasSecond = MakeIntersection(second, _ToIndex, _FromIndex, result.m_Second);
    return result;
}

bool CircleOutline::MakeIntersection(const glm::dvec2& _Position, int _FromIndex, int _ToIndex,
                                     Intersection& _Intersection)
{
    Cover cover = IsInsideOtherCircle(_Position, _FromIndex, _ToIndex);
    if (cover == Cover::Covered)
        return false;
    const GridDisc& from = m_Discs[size_t(_FromIndex)];
    const GridDisc& to = m_Discs[size_t(_ToIndex)];
    double fromAngle = AngleOn(from, _Position), toAngle = AngleOn(to, _Position);
    if (cover == Cover::Unclear)
    {
        // On the edge of a third circle, the point is a corner of the border only if the border
        // really arrives along the first circle and leaves along the second: probe just before
        // and just after it. Near a corner of three circles this keeps the corners of all pairs
        // in agreement, whatever way rounding fell.
        std::pair<glm::dvec2, int> probes[] = {{Probe(from, fromAngle, -1.0), _FromIndex},
                                               {Probe(to, toAngle, 1.0), _ToIndex}};
        for (const auto& [probe, circle] : probes)
        {
            for (int k : GetNear(size_t(circle)))
            {
                if (k != _FromIndex && k != _ToIndex &&
                    Distance(m_Discs[size_t(k)], probe) < m_Discs[size_t(k)].m_Radius)
                    return false;
            }
        }
    }
    _Intersection = {glm::vec3(float(_Position.x), 0.f, float(_Position.y)), _FromIndex,
                     ToFloatAngle(fromAngle), _ToIndex, ToFloatAngle(toAngle)};
    return true;
}

CircleOutline::Cover CircleOutline::IsInsideOtherCircle(const glm::dvec2& _Position, int _FromIndex,
                                                        int _ToIndex)
{
    // Points found one after the other are mostly covered by the same circle: try it first.
    int last = m_LastCover;
    if (last >= 0 && last != _FromIndex && last != _ToIndex &&
        GetCover(m_Discs[size_t(last)], _Position) == Cover::Covered)
        return Cover::Covered;
    // Only a circle near both can cover a point on both.
    std::span<const int> from = GetNear(size_t(_FromIndex)), to = GetNear(size_t(_ToIndex));
    bool isUnclear = false;
    for (int k : from.size() <= to.size() ? from : to)
    {
        if (k == _FromIndex || k == _ToIndex)
            continue;
        Cover cover = GetCover(m_Discs[size_t(k)], _Position);
        if (cover == Cover::Covered)
        {
            m_LastCover = k;
            return Cover::Covered;
        }
        isUnclear = isUnclear || cover == Cover::Unclear;
    }
    return isUnclear ? Cover::Unclear : Cover::Free;
}

CircleOutline::Cover CircleOutline::GetCover(const GridDisc& _Disc, const glm::dvec2& _Position)
{
    double dx = _Position.x - _Disc.m_X, dz = _Position.y - _Disc.m_Z, reach = _Disc.m_Radius + c_Tolerance;
    if (dx * dx + dz * dz > reach * reach * (1.0 + 1e-12))
        return Cover::Free; // clearly outside: spare the square root
    double d = std::sqrt(dx * dx + dz * dz);
    if (d < _Disc.m_Radius - c_Tolerance)
        return Cover::Covered;
    return d <= _Disc.m_Radius + c_Tolerance ? Cover::Unclear : Cover::Free;
}

int CircleOutline::FindRoot(int _Index)
{
    while (m_Parent[size_t(_Index)] != _Index)
    {
        m_Parent[size_t(_Index)] = m_Parent[size_t(m_Parent[size_t(_Index)])];
        _Index = m_Parent[size_t(_Index)];
    }
    return _Index;
}

void CircleOutline::MergeIfNeeded(int _FromIndex, int _ToIndex)
{
    // Groups that share a circle are one group: join the groups of the pair's two circles.
    int from = FindRoot(_FromIndex), to = FindRoot(_ToIndex);
    if (from != to)
        m_Parent[size_t(std::max(from, to))] = std::min(from, to);
}

void CircleOutline::BuildGroups()
{
    // Groups in the order of their first intersection, each keeping pair order inside.
    m_GroupOfRoot.assign(m_Working.size(), -1);
    m_GroupOfIntersection.clear();
    m_GroupStart.assign(1, 0);
    for (const Intersection& intersection : m_Intersections)
    {
        int& group = m_GroupOfRoot[size_t(FindRoot(intersection.m_FromIndex))];
        if (group < 0)
        {
            group = int(m_GroupStart.size()) - 1;
            m_GroupStart.push_back(0);
        }
        ++m_GroupStart[size_t(group) + 1];
        m_GroupOfIntersection.push_back(group);
    }
    std::partial_sum(m_GroupStart.begin(), m_GroupStart.end(), m_GroupStart.begin());
    m_Grouped.resize(m_Intersections.size());
    m_GroupFill = m_GroupStart;
    for (size_t i = 0; i < m_Intersections.size(); ++i)
        m_Grouped[size_t(m_GroupFill[size_t(m_GroupOfIntersection[i])]++)] = m_Intersections[i];
    for (size_t group = 0; group + 1 < m_GroupStart.size(); ++group)
    {
        size_t begin = size_t(m_GroupStart[group]), end = size_t(m_GroupStart[group + 1]);
        AddLoops(std::span<Intersection>(m_Grouped).subspan(begin, end - begin));
    }
}

void CircleOutline::OrderIntersGroup(std::span<Intersection> _IntersGroup, std::vector<int>& _LoopEnds)
{
    int count = int(_IntersGroup.size());
    m_Leaving.clear();
    for (int i = 0; i < count; ++i)
        m_Leaving.push_back({_IntersGroup[size_t(i)].m_FromIndex, _IntersGroup[size_t(i)].m_FromAngle, i});
    std::sort(m_Leaving.begin(), m_Leaving.end(),
              [](const Leaving& _A, const Leaving& _B)
              {
                  if (_A.m_Circle != _B.m_Circle)
                      return _A.m_Circle < _B.m_Circle;
                  return _A.m_Angle != _B.m_Angle ? _A.m_Angle < _B.m_Angle : _A.m_Entry < _B.m_Entry;
              });

    m_Used.assign(size_t(count), 0);
    m_Order.clear();
    _LoopEnds.clear();
    int loopStart = 0;
    while (int(m_Order.size()) < count)
    {
        while (m_Used[size_t(loopStart)])
            ++loopStart;
        int current = loopStart;
        for (;;)
        {
            m_Used[size_t(current)] = 1;
            m_Order.push_back(current);
            int next = FindNextInLoop(_IntersGroup[size_t(current)], loopStart);
            if (next < 0 || next == loopStart)
                break;
            current = next;
        }
        _LoopEnds.push_back(int(m_Order.size()));
    }

    m_Reordered.clear();
    for (int entry : m_Order)
        m_Reordered.push_back(_IntersGroup[size_t(entry)]);
    std::copy(m_Reordered.begin(), m_Reordered.end(), _IntersGroup.begin());
}

int CircleOutline::FindNextInLoop(const Intersection& _Current, int _LoopStart) const
{
    // The entries leaving the circle the border arrives on, from the arrival angle onwards.
    auto [first, last] =
        std::equal_range(m_Leaving.begin(), m_Leaving.end(), Leaving{_Current.m_ToIndex, 0.f, 0},
                         [](const Leaving& _A, const Leaving& _B) { return _A.m_Circle < _B.m_Circle; });
    if (first == last)
        return -1;
    // An entry leaving at the arrival angle itself is a whole turn away, as its arc would be:
    // where circles touch, the border goes round before it leaves there.
    auto from = std::upper_bound(first, last, _Current.m_ToAngle,
                                 [](float _Angle, const Leaving& _A) { return _Angle < _A.m_Angle; });
    size_t size = size_t(last - first), offset = size_t(from - first);
    // Only a layout that rounding made inconsistent needs more than the first step.
    for (size_t step = 0; step < size; ++step)
    {
        int entry = first[ptrdiff_t((offset + step) % size)].m_Entry;
        if (entry == _LoopStart || !m_Used[size_t(entry)])
            return entry;
    }
    return -1;
}

void CircleOutline::AddLoops(std::span<Intersection> _Group)
{
    OrderIntersGroup(_Group, m_LoopEnds);
    size_t begin = 0;
    for (int loopEnd : m_LoopEnds)
    {
        size_t end = size_t(loopEnd);
        ArcGroup& group = NewArcGroup();
        for (size_t l = begin; l < end; ++l)
        {
            const Intersection& here = _Group[l];
            const Intersection& next = _Group[l + 1 < end ? l + 1 : begin];
            group.m_Arcs.push_back(
                {m_Working[size_t(here.m_ToIndex)].m_Source, here.m_ToAngle, next.m_FromAngle});
        }
        begin = end;
    }
}

CircleOutline::ArcGroup& CircleOutline::NewArcGroup()
{
    if (m_GroupCount == m_ArcGroups.size())
        m_ArcGroups.emplace_back();
    ArcGroup& group = m_ArcGroups[m_GroupCount++];
    group.m_Arcs.clear();
    return group;
}

void CircleOutline::RefreshArcGroups(std::span<const OutlineCircle> _Circles,
                                     const OutlineCircle* _PlayerCircle, float _PerimeterOffset)
{
    for (size_t i = 0; i < m_GroupCount; ++i)
    {
        ArcGroup& group = m_ArcGroups[i];
        group.m_Hull.m_HullXYZ.clear();
        group.m_Hull.m_HullXZ.clear();
        for (const Arc& arc : group.m_Arcs)
        {
            const OutlineCircle& circle =
                arc.m_Circle == c_PlayerCircle ? *_PlayerCircle : _Circles[size_t(arc.m_Circle)];
            AddArcToHull(arc, circle.m_Center, circle.m_Radius, _PerimeterOffset, group.m_Hull);
        }
    }
}

void CircleOutline::AddArcToHull(const Arc& _Arc, const glm::vec3& _Center, float _Radius,
                                 float _PerimeterOffset, Hull& _Hull)
{
    float span = _Arc.m_ToAngle > _Arc.m_FromAngle ? _Arc.m_ToAngle - _Arc.m_FromAngle
                                                   : 360.f - _Arc.m_FromAngle + _Arc.m_ToAngle;
    float count = _PerimeterOffset > 0.f ? span / 360.f * c_TwoPi * _Radius / _PerimeterOffset : 0.f;
    int n = count >= 1.f ? int(std::min(std::floor(count), float(c_MaxArcPoints))) : 0;
    auto add = [&](float _Degrees)
    {
        glm::vec3 point = GetPointOnCircle(_Center, _Radius, _Degrees);
        _Hull.m_HullXYZ.push_back(point);
        _Hull.m_HullXZ.push_back({point.x, point.z});
    };
    if (n == 0)
    {
        add(_Arc.m_FromAngle);
        add(_Arc.m_ToAngle);
        return;
    }
    for (int k = 0; k < n; ++k)
        add(_Arc.m_FromAngle + float(k) * span / float(n));
}

bool IsPositionInside(std::span<const OutlineCircle> _Circles, const glm::vec3& _Position, float _Range)
{
    return std::any_of(_Circles.begin(), _Circles.end(),
                       [&](const OutlineCircle& _Circle) {
                           return GetCircleDistance(_Circle.m_Center, _Position) < _Circle.m_Radius + _Range;
                       });
}
