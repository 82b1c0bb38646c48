// Exact tests between two placed shapes, and rays against one placed shape.
#pragma once

#include "platform/physics/Shape.h"

#include <optional>

namespace Engine
{

// Moving A by normal × depth separates it from B (touching counts as overlapping, depth 0).
struct Penetration
{
    glm::vec3 normal{0.f, 1.f, 0.f};
    float depth = 0.f;
};

std::optional<Penetration> Collide(const WorldShape& _A, const WorldShape& _B);

struct ShapeRayHit
{
    float distance = 0.f;
    glm::vec3 normal{0.f};
};

// _Direction must be a unit vector. A ray that starts inside the shape does not hit it.
std::optional<ShapeRayHit> CastRay(const WorldShape& _Shape, const glm::vec3& _Origin,
                                   const glm::vec3& _Direction, float _MaxDistance);

} // namespace Engine
