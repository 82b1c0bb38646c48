/*
 * Keeps world colliders and bodies in step with the scene's components and turns contacts into
 * component callbacks. Adding a component creates its world item, or switches an existing one back
 * on, and stores the handle in the component's m_Id; removing destroys the item and clears the
 * handle. On each physics step, poses, flags and velocities go from the components into m_World,
 * the world advances, positions of moved bodies come back, and only then are events delivered.
 * World items carry a packed object id in userData, so an event finds its component by lookup and
 * not through a stored pointer.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

namespace Engine
{
namespace
{
uint64_t Pack(ObjectId _Id)
{
    // The index fills the high half and the generation the low half: index 3, generation 7 gives
    // 0x0000000300000007, which Unpack splits at the same bit.
    return (uint64_t(_Id.index) << 32) | _Id.generation;
}
ObjectId Unpack(uint64_t _Data)
{
    return {uint32_t(_Data >> 32), uint32_t(_Data)};
}
} // namespace

PhysicsSystem::PhysicsSystem(Scene& _Scene)
    : m_StepSubscription(_Scene.onPhysicsStep.Subscribe([this](float _Seconds) { Step(_Seconds); }))
{
}

Collider* PhysicsSystem::ColliderOf(uint64_t _UserData)
{
    // The cast also gives null when the id resolves to an object that is not a Collider.
    return dynamic_cast<Collider*>(ResolveObject(Unpack(_UserData)));
}

Rigidbody* PhysicsSystem::FindBody(const Collider& _Collider) const
{
    // The walk starts at the collider's own object, so the nearest body wins over one further up.
    // Whether that body is enabled is left to the caller.
    for (GameObject* o = _Collider.GetGameObject(); o; o = o->GetParent())
        if (Rigidbody* body = o->GetComponent<Rigidbody>())
            return body;
    return nullptr;
}

Pose PhysicsSystem::PoseOf(const Collider& _Collider, const Rigidbody* _Body) const
{
    const GameObject* o = _Collider.GetGameObject();
    Pose pose{o->GetPosition(), o->GetRotation(), o->GetLossyScale()};
    if (_Body)
    {
        const GameObject* b = _Body->GetGameObject();
        // Subtract the position, then undo the rotation. With the body at (10, 0, 0) turned 90
        // degrees about Y and the collider at (10, 0, -1), the offset (0, 0, -1) becomes (1, 0,
        // 0). The scale stays the collider's own lossy scale, as Compose applies no parent scale.
        glm::quat inverse = glm::inverse(b->GetRotation());
        pose.position = inverse * (pose.position - b->GetPosition());
        pose.rotation = inverse * pose.rotation;
    }
    return pose;
}

void PhysicsSystem::Attach(Collider& _Collider)
{
    Rigidbody* body = FindBody(_Collider);
    if (body && body->IsActiveAndEnabled() && !body->m_Id)
        Add(*body); // the body comes later in component order: make it now
    ColliderDesc desc;
    desc.shape = _Collider.GetShape();
    desc.body = body ? body->m_Id : BodyId{};
    // The pose must be in the frame that desc.body implies. A Rigidbody without a world handle
    // leaves desc.body null, so the pose is then taken in world space.
    desc.pose = PoseOf(_Collider, body && !!desc.body ? body : nullptr);
    desc.layer = _Collider.GetGameObject()->GetLayer();
    desc.isTrigger = _Collider.m_IsTrigger;
    desc.userData = Pack(_Collider.GetId());
    // A refused shape, pose or layer gives a null handle. The component is listed all the same,
    // and Step passes over it while the handle is null.
    _Collider.m_Id = m_World.CreateCollider(desc);
    m_Colliders.emplace_back(&_Collider);
}

void PhysicsSystem::Add(Collider& _Collider)
{
    // Adding a component whose world item still exists creates no second item and no second list
    // entry.
    if (m_World.IsValid(_Collider.m_Id))
        m_World.SetColliderEnabled(_Collider.m_Id, true);
    else
        Attach(_Collider);
}

void PhysicsSystem::Add(Rigidbody& _Body)
{
    if (m_World.IsValid(_Body.m_Id))
    {
        m_World.SetBodyEnabled(_Body.m_Id, true);
        return;
    }
    const GameObject* o = _Body.GetGameObject();
    BodyDesc desc;
    desc.position = o->GetPosition();
    desc.rotation = o->GetRotation();
    desc.kinematic = _Body.m_IsKinematic;
    desc.userData = Pack(_Body.GetId());
    // The velocity in desc is still zero here; Step writes it before the world advances.
    _Body.m_Id = m_World.CreateBody(desc);
    m_Bodies.emplace_back(&_Body);
}

void PhysicsSystem::Remove(Collider& _Collider)
{
    // The entry in m_Colliders stays until its Ref is empty; the cleared handle makes Step skip
    // it.
    m_World.DestroyCollider(_Collider.m_Id);
    _Collider.m_Id = {};
}

void PhysicsSystem::Remove(Rigidbody& _Body)
{
    m_World.DestroyBody(_Body.m_Id);
    _Body.m_Id = {};
}

void PhysicsSystem::SetEnabled(Collider& _Collider, bool _Enabled)
{
    m_World.SetColliderEnabled(_Collider.m_Id, _Enabled);
}
void PhysicsSystem::SetEnabled(Rigidbody& _Body, bool _Enabled)
{
    m_World.SetBodyEnabled(_Body.m_Id, _Enabled);
}

void PhysicsSystem::Step(float _Seconds)
{
    // Prune first, because the loops that feed the world dereference these refs without a null
    // check.
    std::erase_if(m_Bodies, [](const Ref<Rigidbody>& _B) { return !_B; });
    std::erase_if(m_Colliders, [](const Ref<Collider>& _C) { return !_C; });

    // Transforms are the truth between steps: read every pose, layer and flag now.
    for (const Ref<Rigidbody>& ref : m_Bodies)
    {
        Rigidbody& body = *ref;
        const GameObject* o = body.GetGameObject();
        m_World.SetBodyPose(body.m_Id, o->GetPosition(), o->GetRotation());
        m_World.SetBodyKinematic(body.m_Id, body.m_IsKinematic);
        // A kinematic body gets zero velocity in the world, while the component keeps its
        // m_Velocity for when the flag is cleared.
        m_World.SetBodyVelocity(body.m_Id, body.m_IsKinematic ? glm::vec3(0.f) : body.m_Velocity);
    }
    for (const Ref<Collider>& ref : m_Colliders)
    {
        Collider& c = *ref;
        if (!c.m_Id)
            continue;
        std::optional<ColliderDesc> desc = m_World.GetCollider(c.m_Id);
        if (!desc)
            continue;
        // The world's own link picks the frame: once the body is destroyed there, the pose goes in
        // as a world pose even if FindBody would still find a Rigidbody.
        bool hasBody = m_World.IsValid(desc->body);
        Pose pose = PoseOf(c, hasBody ? FindBody(c) : nullptr);
        m_World.SetColliderPose(c.m_Id, pose);
        if (desc->layer != c.GetGameObject()->GetLayer())
            m_World.SetColliderLayer(c.m_Id, c.GetGameObject()->GetLayer());
        if (desc->isTrigger != c.m_IsTrigger)
            m_World.SetColliderTrigger(c.m_Id, c.m_IsTrigger);
    }

    std::span<const TriggerEvent> stepped = m_World.Step(_Seconds);
    std::vector<TriggerEvent> events(stepped.begin(), stepped.end());

    // Positions are written back before delivery, so handlers see objects where the step left
    // them. Rotation is not copied.
    for (const Ref<Rigidbody>& ref : m_Bodies)
        if (Rigidbody* body = ref.Get(); body && !body->m_IsKinematic)
            if (std::optional<BodyDesc> moved = m_World.GetBody(body->m_Id))
                body->GetGameObject()->SetPosition(moved->position);

    for (const TriggerEvent& e : events)
        Deliver(e);
}

void PhysicsSystem::Deliver(const TriggerEvent& _Event)
{
    Collider* a = ColliderOf(_Event.a.userData);
    Collider* b = ColliderOf(_Event.b.userData);
    bool begin = _Event.phase == TriggerPhase::Begin;
    if (begin && (!a || !b))
        return; // one side vanished before its contact could start
    auto send = [&](Collider* _Self, Collider* _Other)
    {
        if (!_Self)
            return;
        // The collider's object, and the body's object when the body sits on an ancestor.
        std::vector<GameObject*> owners{_Self->GetGameObject()};
        // Without the comparison, a body on the collider's own object would make each component
        // there receive the event twice.
        if (Rigidbody* body = FindBody(*_Self); body && body->GetGameObject() != owners[0])
            owners.push_back(body->GetGameObject());
        // Targets from both objects are gathered before the first call, so handlers that change
        // the component lists do not disturb the walk. A target whose Ref has become empty is
        // skipped.
        std::vector<Ref<Component>> targets;
        for (GameObject* o : owners)
            if (o->IsActiveInHierarchy())
                for (const auto& c : o->GetAllComponents())
                    targets.emplace_back(c.get());
        Ref<Collider> other(_Other);
        for (const Ref<Component>& target : targets)
            if (Component* c = target.Get())
            {
                if (begin)
                    c->OnTriggerEnter(other.Get());
                else
                    c->OnTriggerExit(other.Get());
            }
    };
    send(a, b);
    send(b, a);
}

} // namespace Engine
