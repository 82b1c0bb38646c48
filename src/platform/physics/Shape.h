// Collider shapes: how they are described (local to a pose) and their placed form in the world,
// which every overlap, push-out and ray test works on.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine
{

struct Pose
{
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};
};

enum class ShapeKind
{
    Sphere,
    Box,
    Capsule
};

// A shape in the frame of its pose. Scale applies as authored colliders expect it: a sphere takes the
// largest scale component, a capsule's radius the larger of the two across its axis.
struct Shape
{
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0.f};
    float radius = 0.5f;         // sphere, capsule
    glm::vec3 halfExtents{0.5f}; // box
    float height = 2.f;          // capsule, end to end including both caps
    int axis = 1;                // capsule: 0 x, 1 y, 2 z

    static Shape Sphere(float _Radius, glm::vec3 _Center = glm::vec3(0.f));
    static Shape Box(glm::vec3 _HalfExtents, glm::vec3 _Center = glm::vec3(0.f));
    static Shape Capsule(float _Radius, float _Height, int _Axis = 1, glm::vec3 _Center = glm::vec3(0.f));
};

// Finite, non-negative sizes, a valid axis.
bool IsValid(const Shape& _Shape);
bool IsValid(const Pose& _Pose);

struct Aabb
{
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};
};

// A placed shape. Spheres and capsules are both "round": a segment swept by a radius (a sphere's
// segment has zero length); boxes are oriented boxes.
struct WorldShape
{
    bool round = true;
    glm::vec3 p0{0.f}, p1{0.f}; // round: segment ends
    float radius = 0.f;         // round
    glm::vec3 center{0.f};      // box
    glm::mat3 axes{1.f};        // box: columns are the box's unit axes
    glm::vec3 halfExtents{0.f}; // box
};

WorldShape Place(const Shape& _Shape, const Pose& _Pose);
Aabb BoundsOf(const WorldShape& _Shape);
inline bool Overlaps(const Aabb& _A, const Aabb& _B)
{
    return _A.min.x <= _B.max.x && _A.max.x >= _B.min.x && _A.min.y <= _B.max.y && _A.max.y >= _B.min.y &&
           _A.min.z <= _B.max.z && _A.max.z >= _B.min.z;
}

// Composes a pose relative to a parent pose (the parent's scale is not applied).
Pose Compose(const glm::vec3& _ParentPosition, const glm::quat& _ParentRotation, const Pose& _Local);

} // namespace Engine
