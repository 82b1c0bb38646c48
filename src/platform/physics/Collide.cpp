/*
 * Tests pairs of shapes for overlap and finds where a ray enters a shape. A round shape is a core
 * segment from p0 to p1 with a radius, a sphere when both ends meet; a box has a centre, three
 * axes and half extents. Collide and CastRay pick the routine by the round flag. A penetration's
 * normal pushes the first shape out of the second, and depth is the length of that push. A ray
 * that starts inside a shape reports no hit.
 */
#include "platform/physics/Collide.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine
{
namespace
{

// Compared with lengths and with squared lengths; for the latter it stands for a length of 0.001.
constexpr float c_Epsilon = 1e-6f;

// A unit vector across _Direction (any one), for separating shapes whose cores meet.
glm::vec3 AnyPerpendicular(const glm::vec3& _Direction)
{
    // The cross product vanishes for parallel vectors, so the x axis is used unless the direction
    // lies close to it. For (0, 1, 0) the result is (0, 0, -1).
    const glm::vec3 other = std::abs(_Direction.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 across = glm::cross(_Direction, other);
    const float length = glm::length(across);
    return length > c_Epsilon ? across / length : glm::vec3(0, 1, 0);
}

// Closest points of segments [p1, q1] and [p2, q2].
void ClosestPointsOfSegments(const glm::vec3& _P1, const glm::vec3& _Q1, const glm::vec3& _P2,
                             const glm::vec3& _Q2, glm::vec3& _C1, glm::vec3& _C2)
{
    // Finds s and t in [0, 1], the positions along each segment where the two are closest. a and e
    // are squared lengths; one near zero means that segment is a point and must not be divided by.
    const glm::vec3 d1 = _Q1 - _P1;
    const glm::vec3 d2 = _Q2 - _P2;
    const glm::vec3 r = _P1 - _P2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.f;
    float t = 0.f;
    if (a <= c_Epsilon && e <= c_Epsilon)
    {
    }
    else if (a <= c_Epsilon)
        t = std::clamp(f / e, 0.f, 1.f);
    else
    {
        const float c = glm::dot(d1, r);
        if (e <= c_Epsilon)
            s = std::clamp(-c / a, 0.f, 1.f);
        else
        {
            const float b = glm::dot(d1, d2);
            const float denominator = a * e - b * b;
            // The denominator is zero for parallel segments, where s may start at 0. Example: d1
            // (2, 0, 0) from the origin and d2 (0, 2, 0) from (1, -1, 1) give s = 8 / 16 = 0.5 and
            // t = 2 / 4 = 0.5, so the points are (1, 0, 0) and (1, 0, 1).
            s = denominator > c_Epsilon ? std::clamp((b * f - c * e) / denominator, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // Once t is pulled back to an end of the second segment, the old s no longer fits and
            // is worked out again for that end.
            if (t < 0.f)
            {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            }
            else if (t > 1.f)
            {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    _C1 = _P1 + d1 * s;
    _C2 = _P2 + d2 * t;
}

std::optional<Penetration> RoundRound(const WorldShape& _A, const WorldShape& _B)
{
    glm::vec3 onA, onB;
    ClosestPointsOfSegments(_A.p0, _A.p1, _B.p0, _B.p1, onA, onB);
    const glm::vec3 between = onA - onB;
    const float distance = glm::length(between);
    const float reach = _A.radius + _B.radius;
    // Shapes that just touch count as a contact of depth 0.
    if (distance > reach)
        return std::nullopt;
    glm::vec3 normal;
    if (distance > c_Epsilon)
        normal = between / distance;
    else
    {
        // The cores cross: leave across both segments.
        const glm::vec3 across = glm::cross(_A.p1 - _A.p0, _B.p1 - _B.p0);
        const float length = glm::length(across);
        // The cross product is also zero for parallel cores and for spheres. Then any direction
        // across A's core will do, or one across the y axis if A is a sphere.
        normal = length > c_Epsilon
                     ? across / length
                     : AnyPerpendicular(glm::length(_A.p1 - _A.p0) > c_Epsilon ? glm::normalize(_A.p1 - _A.p0)
                                                                               : glm::vec3(0, 1, 0));
    }
    return Penetration{normal, reach - distance};
}

float SquaredDistanceToBox(const glm::vec3& _Point, const glm::vec3& _Half)
{
    // Clamping gives the nearest point of the box, so a point inside has distance 0.
    const glm::vec3 outside = _Point - glm::clamp(_Point, -_Half, _Half);
    return glm::dot(outside, outside);
}

// Parameter in [0, 1] of the point of segment p + t d nearest to the box [-half, half]. The squared
// distance is convex and quadratic between the parameters where the segment crosses a face plane, so the
// minimum is at such a crossing, at an end, or at the stationary point of one piece.
float NearestOnSegmentToBox(const glm::vec3& _P, const glm::vec3& _D, const glm::vec3& _Half)
{
    // Room for both ends and two face planes on each of three axes.
    std::array<float, 8> cuts{0.f, 1.f};
    int count = 2;
    for (int i = 0; i < 3; ++i)
    {
        if (std::abs(_D[i]) <= c_Epsilon)
            continue;
        for (float plane : {-_Half[i], _Half[i]})
        {
            const float t = (plane - _P[i]) / _D[i];
            // Strictly between, since 0 and 1 are already in the list.
            if (t > 0.f && t < 1.f && count < int(cuts.size()))
                cuts[count++] = t;
        }
    }
    // Insertion sort: at most eight values (and std::sort trips a false array-bounds warning here).
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);
    float bestT = 0.f;
    float best = SquaredDistanceToBox(_P, _Half);
    auto consider = [&](float _T)
    {
        const float distance = SquaredDistanceToBox(_P + _D * _T, _Half);
        // Strictly less, so on a tie the parameter found first stays.
        if (distance < best)
        {
            best = distance;
            bestT = _T;
        }
    };
    for (int k = 0; k + 1 < count; ++k)
    {
        const float lo = cuts[k];
        const float hi = cuts[k + 1];
        consider(hi);
        // Between two cuts the segment crosses no face plane, so its middle tells for the whole
        // piece which faces it lies beyond.
        const glm::vec3 middle = _P + _D * (0.5f * (lo + hi));
        float numerator = 0.f;
        float denominator = 0.f;
        for (int i = 0; i < 3; ++i)
        {
            const float target =
                middle[i] < -_Half[i] ? -_Half[i] : (middle[i] > _Half[i] ? _Half[i] : middle[i]);
            if (target == middle[i])
                continue;
            // Setting the derivative of the squared distance to zero gives t = numerator /
            // denominator. Example: half sizes 1, P (1, 3, 0) and D (2, -2, 0) give 4 / 8 = 0.5,
            // the point (2, 2, 0) opposite the corner.
            numerator -= _D[i] * (_P[i] - target);
            denominator += _D[i] * _D[i];
        }
        // Zero when the distance does not change along the piece; its end has been considered
        // already.
        if (denominator > c_Epsilon)
            consider(std::clamp(numerator / denominator, lo, hi));
    }
    return bestT;
}

// _Round against _Box; the normal pushes the round shape out.
std::optional<Penetration> RoundBox(const WorldShape& _Round, const WorldShape& _Box)
{
    // The transpose undoes the rotation only while the box axes are unit length and perpendicular.
    const glm::mat3 toLocal = glm::transpose(_Box.axes);
    const glm::vec3 p = toLocal * (_Round.p0 - _Box.center);
    const glm::vec3 d = toLocal * (_Round.p1 - _Round.p0);
    const glm::vec3& half = _Box.halfExtents;
    const glm::vec3 nearest = p + d * NearestOnSegmentToBox(p, d, half);
    const glm::vec3 outside = nearest - glm::clamp(nearest, -half, half);
    const float distance = glm::length(outside);
    if (distance > _Round.radius)
        return std::nullopt;
    if (distance > c_Epsilon)
        return Penetration{_Box.axes * (outside / distance), _Round.radius - distance};

    // The core reaches into the box: leave through the face that needs the shortest push.
    const glm::vec3 q = p + d;
    Penetration best{glm::vec3(0.f), INFINITY};
    for (int i = 0; i < 3; ++i)
    {
        // The push must carry the far end of the core and the radius past the face. With half 1, a
        // core from 0.2 to 0.6 and radius 0.5, up is 1.3 and down is 2.1, so up wins.
        const float up = half[i] - std::min(p[i], q[i]) + _Round.radius;
        const float down = std::max(p[i], q[i]) + half[i] + _Round.radius;
        if (up < best.depth)
            best = {_Box.axes[i], up};
        if (down < best.depth)
            best = {-_Box.axes[i], down};
    }
    return best;
}

float ReachAlong(const WorldShape& _Box, const glm::vec3& _Axis)
{
    // Half the length of the box's shadow on a unit axis: a cube of half size 1 turned by 45
    // degrees reaches 1.41.
    return _Box.halfExtents.x * std::abs(glm::dot(_Box.axes[0], _Axis)) +
           _Box.halfExtents.y * std::abs(glm::dot(_Box.axes[1], _Axis)) +
           _Box.halfExtents.z * std::abs(glm::dot(_Box.axes[2], _Axis));
}

// Separating axes: the 3 + 3 face normals and the 9 edge crossings.
std::optional<Penetration> BoxBox(const WorldShape& _A, const WorldShape& _B)
{
    const glm::vec3 between = _A.center - _B.center;
    Penetration best{glm::vec3(0.f), INFINITY};
    // Returns false when the axis separates the boxes, which ends the whole test; otherwise it
    // keeps the axis of least overlap.
    auto test = [&](glm::vec3 _Axis)
    {
        const float length = glm::length(_Axis);
        if (length <= 1e-4f)
            return true; // parallel edges: the face axes decide
        // Crossed axes are shorter than 1 unless perpendicular; without this the depths could not
        // be compared.
        _Axis /= length;
        const float along = glm::dot(between, _Axis);
        // With reaches 1 and 1 and centres 1.5 apart, the overlap is 0.5.
        const float overlap = ReachAlong(_A, _Axis) + ReachAlong(_B, _Axis) - std::abs(along);
        if (overlap < 0.f)
            return false;
        // The sign turns the axis to point from B to A. Face axes are tested first and win exact
        // ties against edge crossings.
        if (overlap < best.depth)
            best = {along < 0.f ? -_Axis : _Axis, overlap};
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(_A.axes[i]) || !test(_B.axes[i]))
            return std::nullopt;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(_A.axes[i], _B.axes[j])))
                return std::nullopt;
    return best;
}

std::optional<float> RayEntersSphere(const glm::vec3& _Origin, const glm::vec3& _Direction,
                                     const glm::vec3& _Center, float _Radius)
{
    const glm::vec3 offset = _Origin - _Center;
    const float b = glm::dot(offset, _Direction);
    const float c = glm::dot(offset, offset) - _Radius * _Radius;
    // Solves t * t + 2 * b * t + c = 0, which holds for a unit direction. From 5 away towards a
    // sphere of radius 1: b = -5, c = 24, h = 1 and t = 4.
    const float h = b * b - c;
    if (h < 0.f)
        return std::nullopt;
    const float t = -b - std::sqrt(h);
    // A negative entry means the sphere lies behind the origin or around it.
    return t >= 0.f ? std::optional(t) : std::nullopt;
}

std::optional<ShapeRayHit> RayRound(const WorldShape& _Shape, const glm::vec3& _Origin,
                                    const glm::vec3& _Direction)
{
    const glm::vec3 axis = _Shape.p1 - _Shape.p0;
    const float axisLength2 = glm::dot(axis, axis);
    auto nearestOnCore = [&](const glm::vec3& _Point)
    {
        if (axisLength2 <= c_Epsilon)
            return _Shape.p0;
        const float s = std::clamp(glm::dot(_Point - _Shape.p0, axis) / axisLength2, 0.f, 1.f);
        return _Shape.p0 + axis * s;
    };
    const float radius2 = _Shape.radius * _Shape.radius;
    const glm::vec3 fromCore = _Origin - nearestOnCore(_Origin);
    if (glm::dot(fromCore, fromCore) <= radius2)
        return std::nullopt;

    // First entry into the union of the two end spheres and the side of the cylinder between them.
    float best = INFINITY;
    // Whole spheres are tested: where one is hidden inside the cylinder, the ray meets the side
    // first and the smaller distance wins.
    for (const glm::vec3& end : {_Shape.p0, _Shape.p1})
        if (auto t = RayEntersSphere(_Origin, _Direction, end, _Shape.radius))
            best = std::min(best, *t);
    if (axisLength2 > c_Epsilon)
    {
        const glm::vec3 offset = _Origin - _Shape.p0;
        const float axisDir = glm::dot(axis, _Direction);
        const float axisOffset = glm::dot(axis, offset);
        // All terms are scaled by axisLength2 to avoid normalising the axis. Example: axis (0, 2,
        // 0) from the origin, radius 1, ray from (5, 1, 0) along -x: a = 4, b = -20, c = 96, h =
        // 16 and t = 4.
        const float a = axisLength2 - axisDir * axisDir;
        const float b = axisLength2 * glm::dot(offset, _Direction) - axisOffset * axisDir;
        const float c =
            axisLength2 * glm::dot(offset, offset) - axisOffset * axisOffset - radius2 * axisLength2;
        const float h = b * b - a * c;
        // a is near zero when the ray runs along the axis; then an end sphere is what it can hit.
        if (a > c_Epsilon && h >= 0.f)
        {
            const float t = (-b - std::sqrt(h)) / a;
            // Position of the hit along the axis, also scaled: 0 is at p0 and axisLength2 at p1.
            // Outside that range the endless cylinder was hit, not the shape.
            const float along = axisOffset + t * axisDir;
            if (t >= 0.f && along >= 0.f && along <= axisLength2)
                best = std::min(best, t);
        }
    }
    if (!std::isfinite(best))
        return std::nullopt;
    const glm::vec3 point = _Origin + _Direction * best;
    const glm::vec3 out = point - nearestOnCore(point);
    const float length = glm::length(out);
    // With a radius near zero the hit lies on the core and gives no direction, so the normal faces
    // the ray.
    return ShapeRayHit{best, length > c_Epsilon ? out / length : -_Direction};
}

std::optional<ShapeRayHit> RayBox(const WorldShape& _Box, const glm::vec3& _Origin,
                                  const glm::vec3& _Direction)
{
    const glm::mat3 toLocal = glm::transpose(_Box.axes);
    const glm::vec3 origin = toLocal * (_Origin - _Box.center);
    const glm::vec3 direction = toLocal * _Direction;
    const glm::vec3& half = _Box.halfExtents;
    if (glm::all(glm::lessThanEqual(glm::abs(origin), half)))
        return std::nullopt;
    float enter = -INFINITY;
    float exit = INFINITY;
    int enterAxis = 0;
    for (int i = 0; i < 3; ++i)
    {
        // A ray parallel to a pair of faces either misses for good or is not limited by them;
        // dividing by the direction would break down.
        if (std::abs(direction[i]) <= c_Epsilon)
        {
            if (std::abs(origin[i]) > half[i])
                return std::nullopt;
            continue;
        }
        float t0 = (-half[i] - origin[i]) / direction[i];
        float t1 = (half[i] - origin[i]) / direction[i];
        if (t0 > t1)
            std::swap(t0, t1);
        // The ray is inside the box once it has entered all three slabs, so the last one entered
        // names the face that is hit.
        if (t0 > enter)
        {
            enter = t0;
            enterAxis = i;
        }
        exit = std::min(exit, t1);
    }
    // Either the ray leaves one slab before it enters another, or the box lies behind the origin.
    if (enter > exit || enter < 0.f)
        return std::nullopt;
    // A ray moving towards positive values hits the negative face, so the normal points against
    // its motion.
    const float side = direction[enterAxis] > 0.f ? -1.f : 1.f;
    return ShapeRayHit{enter, _Box.axes[enterAxis] * side};
}

} // namespace

std::optional<Penetration> Collide(const WorldShape& _A, const WorldShape& _B)
{
    if (_A.round && _B.round)
        return RoundRound(_A, _B);
    if (_A.round)
        return RoundBox(_A, _B);
    if (_B.round)
    {
        // RoundBox pushes the round shape, here B, so the normal is turned round to push A.
        auto result = RoundBox(_B, _A);
        if (result)
            result->normal = -result->normal;
        return result;
    }
    return BoxBox(_A, _B);
}

std::optional<ShapeRayHit> CastRay(const WorldShape& _Shape, const glm::vec3& _Origin,
                                   const glm::vec3& _Direction, float _MaxDistance)
{
    // _Direction must have unit length: RayRound relies on it, and RayBox measures distance in
    // multiples of it.
    auto hit = _Shape.round ? RayRound(_Shape, _Origin, _Direction) : RayBox(_Shape, _Origin, _Direction);
    if (hit && hit->distance > _MaxDistance)
        return std::nullopt;
    return hit;
}

} // namespace Engine
