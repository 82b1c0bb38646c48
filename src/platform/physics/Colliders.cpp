/*
 * Ties scene components to the physics world. Enabling a component hands it to the scene's
 * PhysicsSystem, disabling only switches it off there, and destroying it removes it. The collider
 * types turn their fields into a Shape in GetShape, which both validation and a run-time refresh
 * go through. The free functions at the end act on the current scene's world and turn its hits
 * back into components.
 */
#include "platform/physics/Colliders.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/physics/PhysicsSystem.h"

namespace Engine
{

REGISTER_COMPONENT(SphereCollider);
REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(CapsuleCollider);
REGISTER_COMPONENT(Rigidbody);

void Collider::Reflect(Reflector& _R)
{
    _R.Field("m_IsTrigger", m_IsTrigger);
    _R.Field("m_Center", m_Center);
}

std::string Collider::Validate() const
{
    // The physics world refuses such a shape too, but then no file is known any more.
    const Shape shape = GetShape();
    if (IsValid(shape))
        return {};
    switch (shape.kind)
    {
    case ShapeKind::Sphere:
        return "m_Radius: must not be negative";
    case ShapeKind::Box:
        return "m_Size: no side may be negative";
    case ShapeKind::Capsule:
        break;
    }
    // The capsule's message sits after the switch so that every path returns a string.
    return "m_Radius, m_Height: must not be negative";
}

void Collider::OnEnable()
{
    GetScene().GetSystem<PhysicsSystem>().Add(*this);
}
void Collider::OnDisable()
{
    GetScene().GetSystem<PhysicsSystem>().SetEnabled(*this, false);
}
void Collider::OnDestroy()
{
    GetScene().GetSystem<PhysicsSystem>().Remove(*this);
}

void Collider::RefreshShape()
{
    // A scene without a physics system is left alone. The whole shape is rebuilt from the fields,
    // so a changed m_Center is passed on as well as a size.
    if (PhysicsSystem* system = GetScene().FindSystem<PhysicsSystem>())
        system->GetWorld().SetColliderShape(m_Id, GetShape());
}

void SphereCollider::Reflect(Reflector& _R)
{
    Collider::Reflect(_R);
    _R.Field("m_Radius", m_Radius);
}

Shape SphereCollider::GetShape() const
{
    return Shape::Sphere(m_Radius, m_Center);
}

void BoxCollider::Reflect(Reflector& _R)
{
    Collider::Reflect(_R);
    _R.Field("m_Size", m_Size);
}

Shape BoxCollider::GetShape() const
{
    // m_Size holds full side lengths and the shape takes half of them: 2, 1, 2 becomes 1, 0.5, 1.
    return Shape::Box(m_Size * 0.5f, m_Center);
}

void CapsuleCollider::Reflect(Reflector& _R)
{
    Collider::Reflect(_R);
    _R.Field("m_Radius", m_Radius);
    _R.Field("m_Height", m_Height);
}

Shape CapsuleCollider::GetShape() const
{
    return Shape::Capsule(m_Radius, m_Height, 1, m_Center);
}

void Rigidbody::Reflect(Reflector& _R)
{
    _R.Field("m_IsKinematic", m_IsKinematic);
}

void Rigidbody::OnEnable()
{
    GetScene().GetSystem<PhysicsSystem>().Add(*this);
}
void Rigidbody::OnDisable()
{
    GetScene().GetSystem<PhysicsSystem>().SetEnabled(*this, false);
}
void Rigidbody::OnDestroy()
{
    GetScene().GetSystem<PhysicsSystem>().Remove(*this);
}

namespace Physics
{

// RaycastAll sorts by distance, so the first hit that still yields a component is the nearest live
// one. With a dying collider at 2 and a live one at 5, the hit at 5 is returned; the world's own
// Raycast would give only the one at 2.
std::optional<PhysicsHit> Raycast(const glm::vec3& _Origin, const glm::vec3& _Direction, float _MaxDistance,
                                  uint32_t _LayerMask, QueryTriggers _Triggers)
{
    PhysicsWorld& world = Scene::Current().GetSystem<PhysicsSystem>().GetWorld();
    // Colliders marked for destruction are still in the world until the flush: skip them.
    for (const RaycastHit& hit : world.RaycastAll(_Origin, _Direction, _MaxDistance, _LayerMask, _Triggers))
        if (Collider* collider = PhysicsSystem::ColliderOf(hit.userData))
            return PhysicsHit{collider, hit.point, hit.normal, hit.distance};
    return std::nullopt;
}

void SetLayersInteract(int _LayerA, int _LayerB, bool _Interact)
{
    Scene::Current().GetSystem<PhysicsSystem>().GetWorld().SetLayersInteract(_LayerA, _LayerB, _Interact);
}

} // namespace Physics
} // namespace Engine
