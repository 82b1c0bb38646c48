// Physics: colliders (sphere, oriented box, capsule) posed by their owners, rigid bodies moved by
// velocity, trigger begin/end events collected per step, ray casts filtered by layer mask.
//
// Each fixed step the owner (the component layer) does, in this order:
//   1. SetColliderPose for colliders it moved that have no body; SetBodyPose / SetBodyPosition for bodies
//      it places itself (kinematic ones, or a teleport); SetBodyVelocity for bodies it drives;
//   2. Step(dt): bodies that are not kinematic move by their velocity and are pushed out of solid
//      colliders that have no body; then every pair is tested and compared with the previous step;
//   3. GetBody for each moving body, to copy its position back to the object's transform;
//   4. delivers the returned events to the objects on both sides.
//
// A pair is in contact when both colliders are active (enabled, and the body they belong to, if any,
// enabled), at least one is a trigger, at least one belongs to a body (two of one body never pair),
// their layers interact, and the shapes overlap (touching counts). Everything is tested again each step, so
// enabling, disabling, re-layering a collider or changing the matrix shows up as begin or end events of the
// next step. Destroying a collider ends its contacts at once: the end events (with `removed` set on its side)
// come first in the next step's list.
//
// Layers are numbers from Engine::Layers (names to numbers, "Default" = 0); masks are bit sets of them.
// Poses take effect at once: ray casts between steps see them.
// Handles are generational: a handle to a destroyed item is ignored by every call.
// Bad values (non-finite poses, negative sizes, unknown layers) are logged and refused.
#pragma once

#include "platform/physics/HandlePool.h"
#include "platform/physics/HashGrid.h"
#include "platform/physics/Shape.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine
{

struct ColliderTag;
struct BodyTag;
using ColliderId = Handle<ColliderTag>;
using BodyId = Handle<BodyTag>;

constexpr uint32_t c_AllLayers = UINT32_MAX;

struct ColliderDesc
{
    Shape shape;
    Pose pose;   // in the world; relative to the body (position and rotation) when `body` is set
    BodyId body; // null: the collider is posed by its owner and never moved by physics
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    uint64_t userData = 0;
};

struct BodyDesc
{
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 velocity{0.f}; // world units per second; there is no gravity
    bool kinematic = false;  // moved only by its owner: no velocity, no push-out
    bool enabled = true;
    uint64_t userData = 0;
};

enum class TriggerPhase
{
    Begin,
    End
};

struct TriggerSide
{
    ColliderId collider;
    uint64_t userData = 0;
    int layer = 0;
    bool removed = false; // destroyed: the handle no longer resolves
};

struct TriggerEvent
{
    TriggerPhase phase = TriggerPhase::Begin;
    TriggerSide a;
    TriggerSide b;
};

struct RaycastHit
{
    ColliderId collider;
    uint64_t userData = 0;
    int layer = 0;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

enum class QueryTriggers
{
    Include,
    Ignore
};

struct PhysicsSettings
{
    float cellSize = 2.f;      // broad-phase cell edge: about the size of a typical collider or a bit more
    int pushOutIterations = 4; // passes per step that separate a body from solid colliders
};

class PhysicsWorld
{
public:
    explicit PhysicsWorld(const PhysicsSettings& _Settings = {});

    // Collision matrix: every pair of layers interacts until told otherwise. Symmetric.
    void SetLayersInteract(int _LayerA, int _LayerB, bool _Interact);
    bool LayersInteract(int _LayerA, int _LayerB) const;

    ColliderId CreateCollider(const ColliderDesc& _Desc);
    // Ends its contacts (events in the next step); a stale handle is ignored.
    void DestroyCollider(ColliderId _Id);
    bool IsValid(ColliderId _Id) const { return m_Colliders.Contains(_Id); }
    std::optional<ColliderDesc> GetCollider(ColliderId _Id) const;
    void SetColliderPose(ColliderId _Id, const Pose& _Pose);
    void SetColliderShape(ColliderId _Id, const Shape& _Shape);
    void SetColliderEnabled(ColliderId _Id, bool _Enabled);
    void SetColliderTrigger(ColliderId _Id, bool _IsTrigger);
    void SetColliderLayer(ColliderId _Id, int _Layer);

    BodyId CreateBody(const BodyDesc& _Desc);
    // Its colliders stay where they are, posed in the world from now on.
    void DestroyBody(BodyId _Id);
    bool IsValid(BodyId _Id) const { return m_Bodies.Contains(_Id); }
    std::optional<BodyDesc> GetBody(BodyId _Id) const;
    void SetBodyPose(BodyId _Id, const glm::vec3& _Position, const glm::quat& _Rotation);
    void SetBodyPosition(BodyId _Id, const glm::vec3& _Position);
    void SetBodyVelocity(BodyId _Id, const glm::vec3& _Velocity);
    void SetBodyKinematic(BodyId _Id, bool _Kinematic);
    void SetBodyEnabled(BodyId _Id, bool _Enabled);

    // Advances by _Seconds and returns this step's trigger events: ends before begins, each list in
    // a fixed order. The span stays valid until the next Step; handlers may create and destroy freely
    // (a collider destroyed by an earlier handler still appears in later events of the same list).
    [[nodiscard]] std::span<const TriggerEvent> Step(float _Seconds);

    // Nearest collider hit by the ray within _MaxDistance. A collider that contains the origin is not hit.
    std::optional<RaycastHit> Raycast(const glm::vec3& _Origin, const glm::vec3& _Direction,
                                      float _MaxDistance = INFINITY, uint32_t _LayerMask = c_AllLayers,
                                      QueryTriggers _Triggers = QueryTriggers::Include) const;
    // Every collider hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& _Origin, const glm::vec3& _Direction,
                                       float _MaxDistance = INFINITY, uint32_t _LayerMask = c_AllLayers,
                                       QueryTriggers _Triggers = QueryTriggers::Include) const;
    // The ray against one active collider only, whatever its layer.
    std::optional<RaycastHit> RaycastCollider(ColliderId _Id, const glm::vec3& _Origin,
                                              const glm::vec3& _Direction,
                                              float _MaxDistance = INFINITY) const;

    size_t ColliderCount() const { return m_Colliders.Size(); }
    size_t BodyCount() const { return m_Bodies.Size(); }

private:
    struct Collider
    {
        ColliderDesc desc;
        WorldShape world;
        Aabb bounds;
        ColliderId nextInBody; // the body's colliders form a list
    };
    struct Body
    {
        BodyDesc desc;
        ColliderId firstCollider;
    };

    bool IsActive(const Collider& _Collider) const;
    void PlaceCollider(Collider& _Collider);
    void PlaceCollidersOf(const Body& _Body);
    void FillGrid();
    bool PushOut(Body& _Body);
    void FindContacts();
    void ReportChanges();
    TriggerSide SideOf(uint32_t _Slot) const;
    template <class Visit>
    void ForEachRayHit(const glm::vec3& _Origin, const glm::vec3& _Direction, float _MaxDistance,
                       uint32_t _LayerMask, QueryTriggers _Triggers, Visit&& _Visit) const;

    PhysicsSettings m_Settings;
    uint32_t m_Interacts[32];
    HandlePool<ColliderTag, Collider> m_Colliders;
    HandlePool<BodyTag, Body> m_Bodies;

    // What the pair search reads, packed by collider index and refreshed with the grid.
    struct Packed
    {
        Aabb bounds;
        uint32_t slot;
        uint32_t bodySlot; // 0: no body
        bool active;
        bool trigger;
        uint8_t layer;
    };
    std::vector<Packed> m_Packed;
    HashGrid m_Grid;

    // Pairs in contact as (lower slot << 32 | higher slot), sorted.
    std::vector<uint64_t> m_Contacts;
    std::vector<uint64_t> m_NewContacts;
    std::vector<uint64_t> m_Changed;
    std::vector<TriggerEvent> m_Events;
    std::vector<TriggerEvent> m_PendingEvents;
};

} // namespace Engine
