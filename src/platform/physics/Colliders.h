// Physics components: colliders (sphere, box, capsule) and rigid bodies on scene objects.
//
// A collider's layer is its object's layer; its pose follows its object's transform (read each
// physics step). A collider belongs to the Rigidbody on its object or its nearest ancestor, if any.
// Trigger contacts need at least one trigger and at least one collider with a body; they are
// collected in each physics step and delivered after it as OnTriggerEnter / OnTriggerExit to every
// active component of both objects, _Other being the other object's collider — null when that
// collider was destroyed. Disabling a collider, deactivating its object or changing a layer ends
// (or starts) contacts in the next step.
//
//   {"type": "SphereCollider", "m_IsTrigger": true, "m_Radius": 0.6}
//   {"type": "BoxCollider", "m_Size": [2, 1, 2], "m_Center": [0, 0.5, 0]}
//   {"type": "CapsuleCollider", "m_Radius": 0.4, "m_Height": 1.8, "m_Center": [0, 0.9, 0]}
//   {"type": "Rigidbody", "m_IsKinematic": true}
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

#include <glm/glm.hpp>

#include <optional>

namespace Engine
{

class Collider : public Component
{
public:
    bool m_IsTrigger = false;
    glm::vec3 m_Center{0.f};

    void Reflect(Reflector& _R) override;
    std::string Validate() const override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual Shape GetShape() const = 0;
    // Call after changing a size at run time.
    void RefreshShape();
    ColliderId GetColliderId() const { return m_Id; }

private:
    friend class PhysicsSystem;
    ColliderId m_Id;
};

class SphereCollider : public Collider
{
public:
    float m_Radius = 0.5f;
    void Reflect(Reflector& _R) override;
    Shape GetShape() const override;
};

class BoxCollider : public Collider
{
public:
    glm::vec3 m_Size{1.f};
    void Reflect(Reflector& _R) override;
    Shape GetShape() const override;
};

class CapsuleCollider : public Collider
{
public:
    float m_Radius = 0.5f;
    float m_Height = 2.f; // end to end, along the object's y axis
    void Reflect(Reflector& _R) override;
    Shape GetShape() const override;
};

class Rigidbody : public Component
{
public:
    bool m_IsKinematic = false;

    void Reflect(Reflector& _R) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // World units per second; a kinematic body is moved only by its transform.
    void SetVelocity(const glm::vec3& _Velocity) { m_Velocity = _Velocity; }
    const glm::vec3& GetVelocity() const { return m_Velocity; }
    BodyId GetBodyId() const { return m_Id; }

private:
    friend class PhysicsSystem;
    glm::vec3 m_Velocity{0.f};
    BodyId m_Id;
};

struct PhysicsHit
{
    Collider* collider = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

namespace Physics
{
// Nearest collider of the current scene hit by the ray within _MaxDistance, among _LayerMask.
std::optional<PhysicsHit> Raycast(const glm::vec3& _Origin, const glm::vec3& _Direction, float _MaxDistance,
                                  uint32_t _LayerMask = c_AllLayers,
                                  QueryTriggers _Triggers = QueryTriggers::Include);
// The collision matrix of the current scene (every pair interacts by default).
void SetLayersInteract(int _LayerA, int _LayerB, bool _Interact);
} // namespace Physics

} // namespace Engine
