// Ray casts. They are rare (a touch, an aim), so they walk the packed colliders with a cheap bounds
// test first instead of keeping a second structure up to date.
#include "platform/physics/Collide.h"
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"

#include <algorithm>

namespace Engine
{
namespace
{
// The direction has unit length once MakeRay has built the ray, as CastRay requires.
struct Ray
{
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
};

std::optional<Ray> MakeRay(const glm::vec3& _Origin, const glm::vec3& _Direction, float _MaxDistance)
{
    const float length = glm::length(_Direction);
    // The length check also catches NaN or infinite direction components. An infinite _MaxDistance
    // is accepted; only NaN is refused.
    if (!IsFinite(_Origin) || !std::isfinite(length) || length <= 1e-12f || std::isnan(_MaxDistance))
    {
        Log::Warning(
            "[Physics] Raycast: the origin, direction or distance is not finite, or the direction is zero");
        return std::nullopt;
    }
    // A negative distance is a plain miss and logs nothing.
    if (_MaxDistance < 0.f)
        return std::nullopt;
    // Normalizing makes distances world units: direction (0, 0, 2) with a maximum of 10 reaches 10
    // units, not 20.
    return Ray{_Origin, _Direction / length, _MaxDistance};
}

// Slab test: the ray's stretch inside the box is narrowed axis by axis. From the origin along +x,
// a box from x = 2 to 4 around the axis gives enter 2 and exit 4, a touch; with a maximum distance
// of 1, exit stays 1 and it is a miss.
bool RayTouches(const Ray& _Ray, const Aabb& _Bounds)
{
    float enter = 0.f;
    float exit = _Ray.maxDistance;
    for (int i = 0; i < 3; ++i)
    {
        // A parallel ray never crosses this axis's planes, so only its origin counts. Dividing by
        // zero would give NaN for an origin exactly on a face.
        if (_Ray.direction[i] == 0.f)
        {
            if (_Ray.origin[i] < _Bounds.min[i] || _Ray.origin[i] > _Bounds.max[i])
                return false;
            continue;
        }
        const float inverse = 1.f / _Ray.direction[i];
        float t0 = (_Bounds.min[i] - _Ray.origin[i]) * inverse;
        float t1 = (_Bounds.max[i] - _Ray.origin[i]) * inverse;
        // A negative direction meets the max plane first.
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit)
            return false;
    }
    return true;
}
} // namespace

// Visits hits in packed order, not by distance, so callers order them themselves. An unusable ray
// visits nothing.
template <class Visit>
void PhysicsWorld::ForEachRayHit(const glm::vec3& _Origin, const glm::vec3& _Direction, float _MaxDistance,
                                 uint32_t _LayerMask, QueryTriggers _Triggers, Visit&& _Visit) const
{
    const auto ray = MakeRay(_Origin, _Direction, _MaxDistance);
    if (!ray)
        return;
    const auto colliders = m_Colliders.Items();
    for (size_t i = 0; i < colliders.size(); ++i)
    {
        const Collider& collider = colliders[i];
        // The cheap filters run before the exact test. Layer 3 passes when bit 3 of the mask
        // (value 8) is set.
        if (!((_LayerMask >> collider.desc.layer) & 1u) ||
            (collider.desc.isTrigger && _Triggers == QueryTriggers::Ignore) || !IsActive(collider) ||
            !RayTouches(*ray, collider.bounds))
            continue;
        if (const auto hit = CastRay(collider.world, ray->origin, ray->direction, ray->maxDistance))
            _Visit(RaycastHit{m_Colliders.IdAt(i), collider.desc.userData, collider.desc.layer,
                              ray->origin + ray->direction * hit->distance, hit->normal, hit->distance});
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& _Origin, const glm::vec3& _Direction,
                                                float _MaxDistance, uint32_t _LayerMask,
                                                QueryTriggers _Triggers) const
{
    std::optional<RaycastHit> nearest;
    ForEachRayHit(_Origin, _Direction, _MaxDistance, _LayerMask, _Triggers,
                  [&](const RaycastHit& _Hit)
                  {
                      // The strict comparison keeps the first hit met when distances are equal.
                      if (!nearest || _Hit.distance < nearest->distance)
                          nearest = _Hit;
                  });
    return nearest;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& _Origin, const glm::vec3& _Direction,
                                                 float _MaxDistance, uint32_t _LayerMask,
                                                 QueryTriggers _Triggers) const
{
    std::vector<RaycastHit> hits;
    ForEachRayHit(_Origin, _Direction, _MaxDistance, _LayerMask, _Triggers,
                  [&](const RaycastHit& _Hit) { hits.push_back(_Hit); });
    // A stable sort leaves equal distances in packed order, so the front element is the same hit
    // that Raycast would return.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& _A, const RaycastHit& _B) { return _A.distance < _B.distance; });
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::RaycastCollider(ColliderId _Id, const glm::vec3& _Origin,
                                                        const glm::vec3& _Direction, float _MaxDistance) const
{
    const Collider* collider = m_Colliders.Find(_Id);
    // A stale handle finds nothing and counts as a miss, as does an inactive collider. Layer and
    // trigger flag are not checked here, since the caller has named the collider.
    if (!collider || !IsActive(*collider))
        return std::nullopt;
    const auto ray = MakeRay(_Origin, _Direction, _MaxDistance);
    if (!ray)
        return std::nullopt;
    const auto hit = CastRay(collider->world, ray->origin, ray->direction, ray->maxDistance);
    if (!hit)
        return std::nullopt;
    return RaycastHit{_Id,
                      collider->desc.userData,
                      collider->desc.layer,
                      ray->origin + ray->direction * hit->distance,
                      hit->normal,
                      hit->distance};
}

} // namespace Engine
