/*
 * Judges a set of arc groups by geometry worked out afresh from the circles, and builds seeded
 * random inputs for such checks. Inactive circles and copies are dropped first; each arc is then
 * tested where it meets the next one and at its middle. On the way its share of the enclosed area
 * and of the border length is summed. The two totals are finally compared with a grid count and
 * with points sampled round each circle.
 */
#include "OutlineChecks.h"

#include "oxygen/CircleMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
constexpr double c_Pi = 3.14159265358979323846;

double Distance(const OutlineCircle& _Circle, const glm::vec3& _Point)
{
    return std::hypot(double(_Point.x) - _Circle.m_Center.x, double(_Point.z) - _Circle.m_Center.z);
}

// Equal angles count as a full turn, and an arc may pass 360: from 240 to 120 spans 360 - 240 +
// 120 = 240 degrees.
double SpanDegrees(const CircleOutline::Arc& _Arc)
{
    return _Arc.m_ToAngle > _Arc.m_FromAngle ? double(_Arc.m_ToAngle) - _Arc.m_FromAngle
                                             : 360.0 - _Arc.m_FromAngle + _Arc.m_ToAngle;
}

// The circles the union is made of: active, identical ones once.
std::vector<OutlineCircle> UnionCircles(std::span<const OutlineCircle> _Circles, const OutlineCircle* _Player)
{
    std::vector<OutlineCircle> all;
    if (_Player && _Player->m_IsActive)
        all.push_back(*_Player);
    for (const OutlineCircle& circle : _Circles)
    {
        // Only circles already kept are compared, so an inactive copy can't hide an active circle.
        // A copy left in would upset the border length: its points lie on its twin, where rounding
        // decides whether they count as covered.
        bool isCopy =
            std::any_of(all.begin(), all.end(),
                        [&](const OutlineCircle& _Other)
                        { return _Other.m_Center == circle.m_Center && _Other.m_Radius == circle.m_Radius; });
        if (circle.m_IsActive && !isCopy)
            all.push_back(circle);
    }
    return all;
}

// _Depth is slack for rounding: a point on a circle's own border lies at about its radius and must
// not count as covered by it.
bool IsCoveredBeyond(const std::vector<OutlineCircle>& _Circles, const glm::vec3& _Point, double _Depth)
{
    return std::any_of(_Circles.begin(), _Circles.end(),
                       [&](const OutlineCircle& _C) { return Distance(_C, _Point) < _C.m_Radius - _Depth; });
}

// Marks the grid cells whose centre lies in a circle, so ground shared by several circles counts
// once. The error comes from the cells along the border and shrinks with _Cell.
double SampledArea(const std::vector<OutlineCircle>& _Circles, double _Cell)
{
    double minX = 1e30, minZ = 1e30, maxX = -1e30, maxZ = -1e30;
    for (const OutlineCircle& c : _Circles)
    {
        minX = std::min(minX, double(c.m_Center.x - c.m_Radius)),
        maxX = std::max(maxX, double(c.m_Center.x + c.m_Radius));
        minZ = std::min(minZ, double(c.m_Center.z - c.m_Radius)),
        maxZ = std::max(maxZ, double(c.m_Center.z + c.m_Radius));
    }
    int sizeX = int((maxX - minX) / _Cell) + 1, sizeZ = int((maxZ - minZ) / _Cell) + 1;
    std::vector<uint8_t> covered(size_t(sizeX) * size_t(sizeZ), 0);
    for (const OutlineCircle& c : _Circles)
    {
        // Visits only the cells around this circle; the clamps keep the widened range inside the
        // grid.
        int x0 = std::max(0, int((c.m_Center.x - c.m_Radius - minX) / _Cell));
        int x1 = std::min(sizeX - 1, int((c.m_Center.x + c.m_Radius - minX) / _Cell) + 1);
        int z0 = std::max(0, int((c.m_Center.z - c.m_Radius - minZ) / _Cell));
        int z1 = std::min(sizeZ - 1, int((c.m_Center.z + c.m_Radius - minZ) / _Cell) + 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
            {
                double px = minX + (x + 0.5) * _Cell, pz = minZ + (z + 0.5) * _Cell;
                if (std::hypot(px - c.m_Center.x, pz - c.m_Center.z) < c.m_Radius)
                    covered[size_t(z) * size_t(sizeX) + size_t(x)] = 1;
            }
    }
    return double(std::count(covered.begin(), covered.end(), 1)) * _Cell * _Cell;
}

// Takes the free share of each circumference. Two circles of radius 2 with centres 2 apart are
// each free over 240 degrees, 2666 of the 4000 points, so each adds about 8.38.
double SampledBorderLength(const std::vector<OutlineCircle>& _Circles)
{
    constexpr int samples = 4000;
    double length = 0.0;
    for (size_t i = 0; i < _Circles.size(); ++i)
    {
        const OutlineCircle& c = _Circles[i];
        int free = 0;
        for (int k = 0; k < samples; ++k)
        {
            glm::vec3 point = GetPointOnCircle(c.m_Center, c.m_Radius, float((k + 0.5) * 360.0 / samples));
            bool isCovered = false;
            for (size_t j = 0; j < _Circles.size() && !isCovered; ++j)
                isCovered = j != i && Distance(_Circles[j], point) < _Circles[j].m_Radius;
            free += isCovered ? 0 : 1;
        }
        length += 2.0 * c_Pi * c.m_Radius * free / samples;
    }
    return length;
}
} // namespace

void ExpectOutlineOfUnion(std::span<const OutlineCircle> _Circles, const OutlineCircle* _PlayerCircle,
                          std::span<const CircleOutline::ArcGroup> _Groups)
{
    std::vector<OutlineCircle> circles = UnionCircles(_Circles, _PlayerCircle);
    // Arcs name a circle by its place in _Circles as passed in, not in the filtered list.
    auto circleOf = [&](const CircleOutline::Arc& _Arc) -> const OutlineCircle& {
        return _Arc.m_Circle == CircleOutline::c_PlayerCircle ? *_PlayerCircle
                                                              : _Circles[size_t(_Arc.m_Circle)];
    };

    double area = 0.0, length = 0.0, scale = 1.0;
    for (const OutlineCircle& c : circles)
        scale = std::max(scale, double(c.m_Radius));
    // Tolerances grow with the largest radius but stay at those of radius 1 below that: a radius
    // of 4 allows a depth of 0.0004 and a gap of 0.004 between joined ends.
    double tolerance = 1e-4 * scale;
    for (size_t g = 0; g < _Groups.size(); ++g)
    {
        const CircleOutline::ArcGroup& group = _Groups[g];
        for (const glm::vec3& point : group.m_Hull.m_HullXYZ)
            ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z))
                << "group " << g;
        for (size_t a = 0; a < group.m_Arcs.size(); ++a)
        {
            const CircleOutline::Arc& arc = group.m_Arcs[a];
            // The last arc leads back to the first, so a group of one arc has to meet itself.
            const CircleOutline::Arc& next = group.m_Arcs[(a + 1) % group.m_Arcs.size()];
            const OutlineCircle& circle = circleOf(arc);
            glm::vec3 end = GetPointOnCircle(circle.m_Center, circle.m_Radius, arc.m_ToAngle);
            glm::vec3 start =
                GetPointOnCircle(circleOf(next).m_Center, circleOf(next).m_Radius, next.m_FromAngle);
            EXPECT_LT(glm::distance(end, start), 1e-3 * scale)
                << "group " << g << " arc " << a << " does not join";
            EXPECT_FALSE(IsCoveredBeyond(circles, end, tolerance))
                << "group " << g << " arc " << a << " ends inside";
            // This may pass 360: an arc from 300 to 200 has its middle at 430, the same direction
            // as 70.
            float middle = arc.m_FromAngle + float(SpanDegrees(arc) / 2.0);
            glm::vec3 inside = GetPointOnCircle(circle.m_Center, circle.m_Radius, middle);
            EXPECT_FALSE(IsCoveredBeyond(circles, inside, tolerance))
                << "group " << g << " arc " << a << " is inside";

            // Half the integral of x dz - z dx along the arc, with x = cx + r cos t and z = cz - r
            // sin t. Outer loops come out negative that way, hence the subtraction: a full circle
            // of radius 2 at the origin adds 4 pi. A loop round a hole runs the other way and
            // takes its area off.
            double r = circle.m_Radius, s = SpanDegrees(arc) * c_Pi / 180.0;
            double t0 = arc.m_FromAngle * c_Pi / 180.0, t1 = t0 + s;
            area -= 0.5 * (-r * r * s - circle.m_Center.x * r * (std::sin(t1) - std::sin(t0)) +
                           circle.m_Center.z * r * (std::cos(t0) - std::cos(t1)));
            length += r * s;
        }
    }
    double sampledArea = SampledArea(circles, scale / 100.0);
    EXPECT_NEAR(area, sampledArea, 0.01 * sampledArea + 1e-9) << "area enclosed by the arcs";
    double sampledLength = SampledBorderLength(circles);
    EXPECT_NEAR(length, sampledLength, 0.005 * sampledLength + 1e-9) << "length of the arcs";
}

// A seed repeats its layout only while the draws keep their order: x, z, radius and activity of
// each circle, then the player.
Layout MakeRandomLayout(uint32_t _Seed, int _Count)
{
    std::mt19937 random(_Seed);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    // This leaves 9 units of area per circle, while a circle covers about 22 on average, so
    // overlaps are common.
    float side = 3.f * std::sqrt(float(_Count));
    auto make = [&]()
    {
        OutlineCircle circle;
        circle.m_Center = {unit(random) * side, 0.f, unit(random) * side};
        circle.m_Radius = 1.f + 3.f * unit(random);
        circle.m_IsActive = unit(random) > 0.1f;
        return circle;
    };
    Layout layout;
    for (int i = 0; i < _Count; ++i)
        layout.m_Circles.push_back(make());
    if (unit(random) < 0.5f)
        layout.m_Player = make();
    return layout;
}
