// PhysicsSystem: the physics world of one scene and the bridge to its components. Each fixed step it
// reads the colliders' and bodies' poses from their objects, steps the world, writes moved bodies
// back, and delivers the trigger events to the components of both objects.
#pragma once

#include "platform/core/Scene.h"
#include "platform/physics/Colliders.h"

namespace Engine
{

class PhysicsSystem : public SceneSystem
{
public:
    explicit PhysicsSystem(Scene& _Scene);

    PhysicsWorld& GetWorld() { return m_World; }

    void Add(Collider& _Collider);
    void Add(Rigidbody& _Body);
    void Remove(Collider& _Collider);
    void Remove(Rigidbody& _Body);
    void SetEnabled(Collider& _Collider, bool _Enabled);
    void SetEnabled(Rigidbody& _Body, bool _Enabled);

    // Resolves the component behind a world collider (null when destroyed).
    static Collider* ColliderOf(uint64_t _UserData);

private:
    void Step(float _Seconds);
    void Deliver(const TriggerEvent& _Event);
    Rigidbody* FindBody(const Collider& _Collider) const;
    Pose PoseOf(const Collider& _Collider, const Rigidbody* _Body) const;
    void Attach(Collider& _Collider);

    PhysicsWorld m_World;
    std::vector<Ref<Collider>> m_Colliders;
    std::vector<Ref<Rigidbody>> m_Bodies;
    Subscription m_StepSubscription;
};

} // namespace Engine
