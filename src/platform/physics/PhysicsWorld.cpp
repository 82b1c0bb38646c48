/*
 * Stores colliders and bodies in handle pools and keeps each collider's cached world shape and
 * bounds in line with its description. Setters that change a shape or pose finish by placing the
 * affected colliders again, while the others only store a value for later steps and queries. The
 * colliders of one body form a singly linked list that starts at firstCollider, and creating,
 * destroying and moving all depend on it being intact. Create calls and setters log a bad value
 * and change nothing; a setter given a handle that does not resolve returns silently.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"

#include <algorithm>
#include <string>

namespace Engine
{
namespace
{
bool IsLayer(int _Layer)
{
    // The range matches the 32 rows of m_Interacts and the 32 bits of each row, so a layer that
    // passes can be used both as an index and as a shift count.
    return _Layer >= 0 && _Layer < 32;
}

bool CheckShape(const Shape& _Shape, const char* _Where)
{
    if (IsValid(_Shape))
        return true;
    Log::Error(std::string("[Physics] ") + _Where +
               ": the shape has a non-finite or negative size, or a bad axis");
    return false;
}

bool CheckPose(const Pose& _Pose, const char* _Where)
{
    if (IsValid(_Pose))
        return true;
    Log::Error(std::string("[Physics] ") + _Where + ": the pose is not finite (or its rotation is zero)");
    return false;
}

bool CheckVector(const glm::vec3& _Value, const char* _Where)
{
    if (IsFinite(_Value))
        return true;
    Log::Error(std::string("[Physics] ") + _Where + ": the value is not finite");
    return false;
}

bool CheckLayer(int _Layer, const char* _Where)
{
    if (IsLayer(_Layer))
        return true;
    Log::Error(std::string("[Physics] ") + _Where + ": layer " + std::to_string(_Layer) + " is not in 0..31");
    return false;
}
} // namespace

PhysicsWorld::PhysicsWorld(const PhysicsSettings& _Settings) : m_Settings(_Settings)
{
    // The negated comparison also catches NaN, which fails every comparison. Positive infinity
    // gets past it and is caught by the second test.
    if (!(m_Settings.cellSize > 0.f) || !std::isfinite(m_Settings.cellSize))
    {
        Log::Error("[Physics] PhysicsSettings: cellSize must be a positive number; using 2");
        m_Settings.cellSize = 2.f;
    }
    std::fill(std::begin(m_Interacts), std::end(m_Interacts), c_AllLayers);
}

void PhysicsWorld::SetLayersInteract(int _LayerA, int _LayerB, bool _Interact)
{
    if (!CheckLayer(_LayerA, "SetLayersInteract") || !CheckLayer(_LayerB, "SetLayersInteract"))
        return;
    if (_Interact)
    {
        // Both rows are written to keep the matrix symmetric, which lets LayersInteract read just
        // one. For layers 2 and 5, row 2 gets bit 5 and row 5 gets bit 2.
        m_Interacts[_LayerA] |= 1u << _LayerB;
        m_Interacts[_LayerB] |= 1u << _LayerA;
    }
    else
    {
        m_Interacts[_LayerA] &= ~(1u << _LayerB);
        m_Interacts[_LayerB] &= ~(1u << _LayerA);
    }
}

bool PhysicsWorld::LayersInteract(int _LayerA, int _LayerB) const
{
    // The range tests short-circuit, so a bad layer gives false before the array is indexed or the
    // shift is made. Nothing is logged here.
    return IsLayer(_LayerA) && IsLayer(_LayerB) && (m_Interacts[_LayerA] >> _LayerB) & 1u;
}

// --- colliders ---------------------------------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& _Desc)
{
    if (!CheckShape(_Desc.shape, "CreateCollider") || !CheckPose(_Desc.pose, "CreateCollider") ||
        !CheckLayer(_Desc.layer, "CreateCollider"))
        return {};
    // A null body is accepted and means a collider posed in the world; only a non-null handle that
    // no longer resolves is refused.
    if (_Desc.body && !m_Bodies.Contains(_Desc.body))
    {
        Log::Error("[Physics] CreateCollider: the body does not exist");
        return {};
    }
    const ColliderId id = m_Colliders.Add({_Desc, {}, {}, {}});
    Collider& collider = *m_Colliders.Find(id);
    if (Body* body = m_Bodies.Find(_Desc.body))
    {
        // New colliders go to the front: adding C to the list B, A gives C, B, A. The handle is
        // needed for this, so the collider is added to the pool first.
        collider.nextInBody = body->firstCollider;
        body->firstCollider = id;
    }
    PlaceCollider(collider);
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId _Id)
{
    Collider* collider = m_Colliders.Find(_Id);
    if (!collider)
        return;
    // Contact keys hold the handle's slot less one, so a handle with slot 4 is looked for as 3.
    const uint32_t slot = _Id.slot - 1;
    // This runs while the collider is still in the pool, since SideOf gets nothing but a slot to
    // describe a side. The predicate is called exactly once per pair, so it can also record the
    // event, and the pairs that remain keep their sorted order.
    std::erase_if(m_Contacts,
                  [&](uint64_t _Pair)
                  {
                      const uint32_t low = uint32_t(_Pair >> 32);
                      const uint32_t high = uint32_t(_Pair);
                      if (low != slot && high != slot)
                          return false;
                      // The key 0x0000000200000005 holds slots 2 and 5, which become sides a and
                      // b. Destroying slot 5 marks only side b as removed.
                      TriggerEvent event{TriggerPhase::End, SideOf(low), SideOf(high)};
                      (low == slot ? event.a : event.b).removed = true;
                      m_PendingEvents.push_back(event);
                      return true;
                  });
    if (Body* body = m_Bodies.Find(collider->desc.body))
    {
        // The link points at the handle that leads to the current collider, either the head or a
        // nextInBody, so the first entry needs no special case. Removing B from C, B, A makes C
        // point to A. The loop has no end test: it relies on the collider being in its body's
        // list.
        ColliderId* link = &body->firstCollider;
        while (*link != _Id)
            link = &m_Colliders.Find(*link)->nextInBody;
        *link = collider->nextInBody;
    }
    m_Colliders.Remove(_Id);
}

std::optional<ColliderDesc> PhysicsWorld::GetCollider(ColliderId _Id) const
{
    const Collider* collider = m_Colliders.Find(_Id);
    return collider ? std::optional(collider->desc) : std::nullopt;
}

void PhysicsWorld::SetColliderPose(ColliderId _Id, const Pose& _Pose)
{
    Collider* collider = m_Colliders.Find(_Id);
    if (!collider || !CheckPose(_Pose, "SetColliderPose"))
        return;
    // When the collider has a body, this pose is relative to that body; PlaceCollider combines the
    // two.
    collider->desc.pose = _Pose;
    PlaceCollider(*collider);
}

void PhysicsWorld::SetColliderShape(ColliderId _Id, const Shape& _Shape)
{
    Collider* collider = m_Colliders.Find(_Id);
    if (!collider || !CheckShape(_Shape, "SetColliderShape"))
        return;
    collider->desc.shape = _Shape;
    PlaceCollider(*collider);
}

void PhysicsWorld::SetColliderEnabled(ColliderId _Id, bool _Enabled)
{
    // Only the flag changes. Contacts are left for the next step to compare, whereas
    // DestroyCollider ends them at once.
    if (Collider* collider = m_Colliders.Find(_Id))
        collider->desc.enabled = _Enabled;
}

void PhysicsWorld::SetColliderTrigger(ColliderId _Id, bool _IsTrigger)
{
    if (Collider* collider = m_Colliders.Find(_Id))
        collider->desc.isTrigger = _IsTrigger;
}

void PhysicsWorld::SetColliderLayer(ColliderId _Id, int _Layer)
{
    Collider* collider = m_Colliders.Find(_Id);
    if (collider && CheckLayer(_Layer, "SetColliderLayer"))
        collider->desc.layer = _Layer;
}

bool PhysicsWorld::IsActive(const Collider& _Collider) const
{
    if (!_Collider.desc.enabled)
        return false;
    const Body* body = m_Bodies.Find(_Collider.desc.body);
    // The body's flag is combined here and never copied to its colliders, so enabling a body again
    // brings back only the colliders that are enabled themselves.
    return !body || body->desc.enabled;
}

void PhysicsWorld::PlaceCollider(Collider& _Collider)
{
    const Body* body = m_Bodies.Find(_Collider.desc.body);
    const Pose pose =
        body ? Compose(body->desc.position, body->desc.rotation, _Collider.desc.pose) : _Collider.desc.pose;
    // The bounds come from the new world shape, so the order matters. With an unrotated body at
    // (5, 0, 0), a local position of (1, 0, 0) is placed at (6, 0, 0).
    _Collider.world = Engine::Place(_Collider.desc.shape, pose);
    _Collider.bounds = BoundsOf(_Collider.world);
}

void PhysicsWorld::PlaceCollidersOf(const Body& _Body)
{
    for (ColliderId id = _Body.firstCollider; id;)
    {
        // The result is used unchecked because DestroyCollider unlinks a collider before removing
        // it, so each handle in the list resolves.
        Collider& collider = *m_Colliders.Find(id);
        PlaceCollider(collider);
        id = collider.nextInBody;
    }
}

// --- bodies ------------------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& _Desc)
{
    // A body has no scale; the unit scale only completes a Pose so that the same check can be
    // used.
    if (!CheckPose({_Desc.position, _Desc.rotation, glm::vec3(1.f)}, "CreateBody") ||
        !CheckVector(_Desc.velocity, "CreateBody velocity"))
        return {};
    return m_Bodies.Add({_Desc, {}});
}

void PhysicsWorld::DestroyBody(BodyId _Id)
{
    Body* body = m_Bodies.Find(_Id);
    if (!body)
        return;
    for (ColliderId id = body->firstCollider; id;)
    {
        Collider& collider = *m_Colliders.Find(id);
        // The current world pose is written into the description before the body goes, so a later
        // placement without a body gives the same result. The cached shape and bounds already
        // match and need no update.
        collider.desc.pose = Compose(body->desc.position, body->desc.rotation, collider.desc.pose);
        collider.desc.body = {};
        // Read the link before clearing it, or the walk would stop after the first collider.
        id = collider.nextInBody;
        collider.nextInBody = {};
    }
    m_Bodies.Remove(_Id);
}

std::optional<BodyDesc> PhysicsWorld::GetBody(BodyId _Id) const
{
    const Body* body = m_Bodies.Find(_Id);
    return body ? std::optional(body->desc) : std::nullopt;
}

void PhysicsWorld::SetBodyPose(BodyId _Id, const glm::vec3& _Position, const glm::quat& _Rotation)
{
    Body* body = m_Bodies.Find(_Id);
    if (!body || !CheckPose({_Position, _Rotation, glm::vec3(1.f)}, "SetBodyPose"))
        return;
    body->desc.position = _Position;
    body->desc.rotation = _Rotation;
    PlaceCollidersOf(*body);
}

void PhysicsWorld::SetBodyPosition(BodyId _Id, const glm::vec3& _Position)
{
    Body* body = m_Bodies.Find(_Id);
    if (!body || !CheckVector(_Position, "SetBodyPosition"))
        return;
    body->desc.position = _Position;
    PlaceCollidersOf(*body);
}

void PhysicsWorld::SetBodyVelocity(BodyId _Id, const glm::vec3& _Velocity)
{
    Body* body = m_Bodies.Find(_Id);
    if (body && CheckVector(_Velocity, "SetBodyVelocity"))
        body->desc.velocity = _Velocity;
}

void PhysicsWorld::SetBodyKinematic(BodyId _Id, bool _Kinematic)
{
    // The stored velocity is not touched, so changing the flag back makes the old value count
    // again unless it has been set since.
    if (Body* body = m_Bodies.Find(_Id))
        body->desc.kinematic = _Kinematic;
}

void PhysicsWorld::SetBodyEnabled(BodyId _Id, bool _Enabled)
{
    if (Body* body = m_Bodies.Find(_Id))
        body->desc.enabled = _Enabled;
}

} // namespace Engine
