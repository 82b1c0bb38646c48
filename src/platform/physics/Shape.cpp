/*
 * Checks shapes and poses, places local shapes in the world and finds the axis-aligned box around
 * them. The factories store their arguments unchecked, so IsValid has to pass before Place, which
 * uses the axis as an index and normalizes the rotation. For a collider on a body, Compose first
 * turns the relative pose into a world pose; Place then makes the WorldShape from which BoundsOf
 * works.
 */
#include "platform/physics/Shape.h"

#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

Shape Shape::Sphere(float _Radius, glm::vec3 _Center)
{
    Shape shape;
    shape.kind = ShapeKind::Sphere;
    shape.radius = _Radius;
    shape.center = _Center;
    return shape;
}

Shape Shape::Box(glm::vec3 _HalfExtents, glm::vec3 _Center)
{
    Shape shape;
    shape.kind = ShapeKind::Box;
    shape.halfExtents = _HalfExtents;
    shape.center = _Center;
    return shape;
}

Shape Shape::Capsule(float _Radius, float _Height, int _Axis, glm::vec3 _Center)
{
    Shape shape;
    shape.kind = ShapeKind::Capsule;
    shape.radius = _Radius;
    shape.height = _Height;
    shape.axis = _Axis;
    shape.center = _Center;
    return shape;
}

bool IsValid(const Shape& _Shape)
{
    // Only the fields that the kind uses are tested, so a sphere with a bad axis still passes.
    // Zero sizes are valid.
    switch (_Shape.kind)
    {
    case ShapeKind::Sphere:
        return std::isfinite(_Shape.radius) && _Shape.radius >= 0.f && IsFinite(_Shape.center);
    case ShapeKind::Box:
        return IsFinite(_Shape.halfExtents) &&
               glm::all(glm::greaterThanEqual(_Shape.halfExtents, glm::vec3(0.f))) && IsFinite(_Shape.center);
    case ShapeKind::Capsule:
        return std::isfinite(_Shape.radius) && _Shape.radius >= 0.f && std::isfinite(_Shape.height) &&
               _Shape.height >= 0.f && _Shape.axis >= 0 && _Shape.axis <= 2 && IsFinite(_Shape.center);
    }
    return false;
}

bool IsValid(const Pose& _Pose)
{
    const glm::quat& q = _Pose.rotation;
    const float length = glm::length(q);
    // A NaN or infinity in any component of the rotation carries over to its length, so one test
    // covers all four. The lower limit keeps near-zero rotations away from the normalize in Place.
    return IsFinite(_Pose.position) && IsFinite(_Pose.scale) && std::isfinite(length) && length > 1e-6f;
}

WorldShape Place(const Shape& _Shape, const Pose& _Pose)
{
    const glm::quat rotation = glm::normalize(_Pose.rotation);
    const glm::vec3 scale = glm::abs(_Pose.scale);
    WorldShape placed;
    // The centre takes the signed scale and the sizes its absolute value: with an x scale of -2, a
    // centre at 1 mirrors to -2, while a half extent of 1 grows to 2.
    const glm::vec3 center = _Pose.position + rotation * (_Pose.scale * _Shape.center);
    switch (_Shape.kind)
    {
    case ShapeKind::Sphere:
        placed.round = true;
        placed.p0 = placed.p1 = center;
        placed.radius = _Shape.radius * std::max({scale.x, scale.y, scale.z});
        break;
    case ShapeKind::Capsule:
    {
        const int axis = _Shape.axis;
        // The remainder picks the two axes across the capsule: for axis 1 they are 2 and 0.
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        placed.round = true;
        placed.radius = _Shape.radius * across;
        // The height includes both caps, so the radius comes off half of it: height 2 and radius
        // 0.5 at unit scale give 0.5. A capsule shorter than its diameter is clamped to 0 and
        // becomes a sphere.
        const float halfSegment = std::max(0.f, 0.5f * _Shape.height * scale[axis] - placed.radius);
        glm::vec3 direction(0.f);
        direction[axis] = 1.f;
        direction = rotation * direction;
        placed.p0 = center - direction * halfSegment;
        placed.p1 = center + direction * halfSegment;
        break;
    }
    case ShapeKind::Box:
        placed.round = false;
        placed.center = center;
        placed.axes = glm::mat3_cast(rotation);
        placed.halfExtents = _Shape.halfExtents * scale;
        break;
    }
    return placed;
}

Aabb BoundsOf(const WorldShape& _Shape)
{
    if (_Shape.round)
    {
        const glm::vec3 r(_Shape.radius);
        return {glm::min(_Shape.p0, _Shape.p1) - r, glm::max(_Shape.p0, _Shape.p1) + r};
    }
    const glm::mat3& a = _Shape.axes;
    // Adds up how far each box axis reaches along the world axes. Half extents of 1 turned 45
    // degrees about Z reach 0.707 + 0.707, about 1.414, on x and y, and 1 on z.
    const glm::vec3 reach = glm::abs(a[0]) * _Shape.halfExtents.x + glm::abs(a[1]) * _Shape.halfExtents.y +
                            glm::abs(a[2]) * _Shape.halfExtents.z;
    return {_Shape.center - reach, _Shape.center + reach};
}

Pose Compose(const glm::vec3& _ParentPosition, const glm::quat& _ParentRotation, const Pose& _Local)
{
    // The parent rotation stands on the left, so the local rotation is applied first. This
    // reverses what PhysicsSystem::PoseOf does for a collider with a body.
    return {_ParentPosition + _ParentRotation * _Local.position, _ParentRotation * _Local.rotation,
            _Local.scale};
}

} // namespace Engine
