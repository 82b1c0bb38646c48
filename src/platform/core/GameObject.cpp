/*
 * Keeps a scene node's place in the hierarchy, its activity and its transform in step with each
 * other. The local position, rotation and scale are the stored truth; the world matrix is a cache
 * that the local setters mark dirty down the tree and that is rebuilt through the parents when
 * next read. World setters convert into the parent's space and end in the local setters. A change
 * of parent or active flag first refreshes m_ActiveInHierarchy for the whole subtree, and the
 * scene is told only if this object's effective state changed.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine
{

namespace
{
// A NaN in a transform would spread to every child, collider and draw: it stops here.
bool AcceptFinite(const GameObject& _Object, bool _Finite, const char* _What)
{
    if (!_Finite)
        Log::Error("[Transform] " + _Object.GetPath() + ": the " + _What + " is not finite; ignored");
    return _Finite;
}
} // namespace

GameObject::GameObject(Scene& _Scene, std::string _Name) : m_Scene(&_Scene), m_Name(std::move(_Name)) {}

GameObject::~GameObject() = default;

void GameObject::SetParent(GameObject* _Parent, bool _KeepWorldPose)
{
    if (_Parent == m_Parent || _Parent == this)
        return;
    // Meeting this object on the way up means _Parent is one of its descendants; linking them
    // would make the walks in GetPath and GetRoot endless.
    for (GameObject* p = _Parent; p; p = p->m_Parent)
        if (p == this)
            return; // would make a cycle
    // Read before the links change, because these world values depend on the old parent.
    glm::vec3 position = GetPosition();
    glm::quat rotation = GetRotation();
    glm::vec3 scale = GetLossyScale();

    // An object is listed either by its parent or among the scene's roots, so it leaves one list
    // before joining the other, where it becomes the last sibling.
    auto& oldList = m_Parent ? m_Parent->m_Children : m_Scene->m_Roots;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    m_Parent = _Parent;
    (m_Parent ? m_Parent->m_Children : m_Scene->m_Roots).push_back(this);

    if (_KeepWorldPose)
    {
        SetPositionAndRotation(position, rotation);
        glm::vec3 parentScale = m_Parent ? m_Parent->GetLossyScale() : glm::vec3(1.f);
        // World scale 2 under a parent of scale 4 becomes local scale 0.5.
        SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    // When the local values are kept, no setter has run, yet the new parent makes the cached world
    // matrix stale.
    MarkTransformDirty();

    bool wasActive = m_ActiveInHierarchy;
    RefreshActiveInHierarchy();
    if (wasActive != m_ActiveInHierarchy)
    {
        if (m_ActiveInHierarchy)
            m_Scene->ActivateTree(this);
        else
            m_Scene->DeactivateTree(this);
    }
}

GameObject* GameObject::FindChild(std::string_view _Path) const
{
    const GameObject* current = this;
    while (!_Path.empty())
    {
        size_t slash = _Path.find('/');
        std::string_view name = _Path.substr(0, slash);
        _Path = slash == std::string_view::npos ? std::string_view() : _Path.substr(slash + 1);
        // "Body//Gun" and "./Body/Gun" therefore find the same object as "Body/Gun".
        if (name.empty() || name == ".")
            continue;
        const GameObject* next = nullptr;
        // The first live child of that name is taken with no going back: if it lacks the rest of
        // the path, a later sibling of the same name is not tried.
        for (GameObject* child : current->m_Children)
            if (child->IsAlive() && child->m_Name == name)
            {
                next = child;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::GetPath() const
{
    return m_Parent ? m_Parent->GetPath() + "/" + m_Name : m_Name;
}

GameObject* GameObject::GetRoot()
{
    GameObject* o = this;
    while (o->m_Parent)
        o = o->m_Parent;
    return o;
}

void GameObject::SetActive(bool _Active)
{
    if (m_ActiveSelf == _Active)
        return;
    m_ActiveSelf = _Active;
    bool wasActive = m_ActiveInHierarchy;
    RefreshActiveInHierarchy();
    // Under an inactive parent only the object's own flag changes, so there is nothing to
    // announce. A destroyed object gets its flags updated without a call to the scene.
    if (wasActive == m_ActiveInHierarchy || !IsAlive())
        return;
    if (m_ActiveInHierarchy)
        m_Scene->ActivateTree(this);
    else
        m_Scene->DeactivateTree(this);
}

void GameObject::RefreshActiveInHierarchy()
{
    // Set before the recursion, because each child reads its parent's flag. A child whose own flag
    // is off stays inactive when the parent turns on.
    m_ActiveInHierarchy = m_ActiveSelf && (!m_Parent || m_Parent->m_ActiveInHierarchy);
    for (GameObject* child : m_Children)
        child->RefreshActiveInHierarchy();
}

void GameObject::SetLayer(int _Layer)
{
    m_Layer = _Layer;
}

// --- Transform ---------------------------------------------------------------------------------

void GameObject::MarkTransformDirty()
{
    if (m_WorldDirty)
        return; // children are dirty already
    m_WorldDirty = true;
    for (GameObject* child : m_Children)
        child->MarkTransformDirty();
}

void GameObject::SetLocalPosition(const glm::vec3& _Position)
{
    if (!AcceptFinite(*this, IsFinite(_Position), "local position"))
        return;
    m_LocalPosition = _Position;
    MarkTransformDirty();
}

void GameObject::SetLocalRotation(const glm::quat& _Rotation)
{
    if (!AcceptFinite(*this, IsFinite(_Rotation), "local rotation"))
        return;
    // Unit length keeps the rotations multiplied along the parent chain free of scaling.
    m_LocalRotation = glm::normalize(_Rotation);
    MarkTransformDirty();
}

void GameObject::SetLocalScale(const glm::vec3& _Scale)
{
    if (!AcceptFinite(*this, IsFinite(_Scale), "local scale"))
        return;
    m_LocalScale = _Scale;
    MarkTransformDirty();
}

void GameObject::UpdateWorldMatrix() const
{
    // Applied right to left: a local point is scaled, then rotated, then moved.
    glm::mat4 local = glm::translate(glm::mat4(1.f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                      glm::scale(glm::mat4(1.f), m_LocalScale);
    // GetLocalToWorld rebuilds dirty ancestors first, so a clean object never sits under a dirty
    // parent. The early return in MarkTransformDirty depends on that.
    m_LocalToWorld = m_Parent ? m_Parent->GetLocalToWorld() * local : local;
    m_WorldDirty = false;
}

const glm::mat4& GameObject::GetLocalToWorld() const
{
    if (m_WorldDirty)
        UpdateWorldMatrix();
    return m_LocalToWorld;
}

glm::vec3 GameObject::GetPosition() const
{
    return glm::vec3(GetLocalToWorld()[3]);
}

glm::quat GameObject::GetRotation() const
{
    // Multiplied up the chain instead of extracted from the world matrix, whose columns also carry
    // scale.
    return m_Parent ? m_Parent->GetRotation() * m_LocalRotation : m_LocalRotation;
}

glm::vec3 GameObject::GetLossyScale() const
{
    // A product per axis that leaves out the skew a rotated child gets under an unevenly scaled
    // parent.
    return m_Parent ? m_Parent->GetLossyScale() * m_LocalScale : m_LocalScale;
}

void GameObject::SetPosition(const glm::vec3& _Position)
{
    if (!AcceptFinite(*this, IsFinite(_Position), "position"))
        return;
    // The w of 1 makes the parent's translation count: under an unrotated, unscaled parent at (1,
    // 0, 0), world (3, 0, 0) becomes local (2, 0, 0).
    SetLocalPosition(m_Parent
                         ? glm::vec3(glm::inverse(m_Parent->GetLocalToWorld()) * glm::vec4(_Position, 1.f))
                         : _Position);
}

void GameObject::SetRotation(const glm::quat& _Rotation)
{
    if (!AcceptFinite(*this, IsFinite(_Rotation), "rotation"))
        return;
    // Undoes the parent's part of GetRotation, where world = parent * local.
    SetLocalRotation(m_Parent ? glm::inverse(m_Parent->GetRotation()) * _Rotation : _Rotation);
}

void GameObject::SetPositionAndRotation(const glm::vec3& _Position, const glm::quat& _Rotation)
{
    // Both or neither.
    if (!AcceptFinite(*this, IsFinite(_Position), "position") ||
        !AcceptFinite(*this, IsFinite(_Rotation), "rotation"))
        return;
    SetPosition(_Position);
    SetRotation(_Rotation);
}

glm::vec3 GameObject::TransformPoint(const glm::vec3& _Local) const
{
    return glm::vec3(GetLocalToWorld() * glm::vec4(_Local, 1.f));
}

glm::vec3 GameObject::InverseTransformPoint(const glm::vec3& _World) const
{
    return glm::vec3(glm::inverse(GetLocalToWorld()) * glm::vec4(_World, 1.f));
}

glm::vec3 GameObject::TransformDirection(const glm::vec3& _Local) const
{
    // Only the rotation applies, so unlike TransformPoint the result ignores position and scale
    // and keeps its length.
    return GetRotation() * _Local;
}

void GameObject::LookAt(const glm::vec3& _Target, const glm::vec3& _Up)
{
    glm::vec3 forward = _Target - GetPosition();
    // A target at the object's own position gives no direction, and below an _Up parallel to the
    // view gives no right axis; either way the rotation stays as it was.
    if (glm::length(forward) < 1e-6f)
        return;
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(_Up, f);
    if (glm::length(r) < 1e-6f)
        return;
    r = glm::normalize(r);
    // The columns are the right, up and forward axes, with +Z as forward to match Forward().
    // Looking along (0, 0, 1) with the default _Up gives r = (1, 0, 0) and so no rotation.
    SetRotation(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}

// --- Components --------------------------------------------------------------------------------

Component* GameObject::AddComponent(std::unique_ptr<Component> _Component)
{
    Component* c = _Component.get();
    c->m_GameObject = this;
    m_Components.push_back(std::move(_Component));
    // Comes last, so that the scene receives a component that already knows its object and is
    // owned by it.
    m_Scene->RegisterComponent(c);
    return c;
}

} // namespace Engine
