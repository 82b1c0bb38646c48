// GameObject: a named node of the scene with a transform (local position, rotation, scale under
// its parent), an active flag, a layer and ordered components. Objects are created and owned by
// the Scene; destroy them with Scene::Destroy (deferred to the end of the frame).
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class Component;
class Scene;

class GameObject final : public Object
{
public:
    ~GameObject() override;

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string _Name) { m_Name = std::move(_Name); }
    Scene& GetScene() const { return *m_Scene; }

    // --- Hierarchy and activity -------------------------------------------------------------
    GameObject* GetParent() const { return m_Parent; }
    // Keeps the world pose when _KeepWorldPose, else keeps the local values.
    void SetParent(GameObject* _Parent, bool _KeepWorldPose = true);
    const std::vector<GameObject*>& GetChildren() const { return m_Children; }
    // The descendant at a path of child names separated by '/' ("Body/Gun"); "" is this object.
    GameObject* FindChild(std::string_view _Path) const;
    // This object's path of names from its root, for messages ("Level1/Bridge/Blocker").
    std::string GetPath() const;
    GameObject* GetRoot();

    bool IsActiveSelf() const { return m_ActiveSelf; }
    bool IsActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool _Active);

    int GetLayer() const { return m_Layer; }
    void SetLayer(int _Layer);
    bool IsDestroyed() const { return !IsAlive(); }

    // --- Transform --------------------------------------------------------------------------
    // The setters refuse values that are not finite (NaN, infinity): the old value stays and an
    // error names the object ("[Transform] Level1/Bridge: the local position is not finite; ignored").
    const glm::vec3& GetLocalPosition() const { return m_LocalPosition; }
    const glm::quat& GetLocalRotation() const { return m_LocalRotation; }
    const glm::vec3& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const glm::vec3& _Position);
    void SetLocalRotation(const glm::quat& _Rotation);
    void SetLocalScale(const glm::vec3& _Scale);

    glm::vec3 GetPosition() const;
    glm::quat GetRotation() const;
    glm::vec3 GetLossyScale() const;
    void SetPosition(const glm::vec3& _Position);
    void SetRotation(const glm::quat& _Rotation);
    void SetPositionAndRotation(const glm::vec3& _Position, const glm::quat& _Rotation);

    const glm::mat4& GetLocalToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& _Local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& _World) const;
    glm::vec3 TransformDirection(const glm::vec3& _Local) const;
    glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
    glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }
    glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
    void LookAt(const glm::vec3& _Target, const glm::vec3& _Up = {0, 1, 0});

    // --- Components -------------------------------------------------------------------------
    template <class T, class... Args> T* AddComponent(Args&&... _Args);
    Component* AddComponent(std::unique_ptr<Component> _Component);
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return m_Components; }

    // Live components only (a component marked for destruction is skipped), in component order.
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& _Out) const;
    // This object first, then its descendants depth first.
    template <class T> T* GetComponentInChildren(bool _IncludeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& _Out, bool _IncludeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool _IncludeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Kept alive when the scene is loaded again (only for root objects).
    void SetSurvivesReload(bool _Survives) { m_SurvivesReload = _Survives; }
    bool SurvivesReload() const { return m_SurvivesReload; }

private:
    friend class Scene;
    GameObject(Scene& _Scene, std::string _Name);

    void MarkTransformDirty();
    void RefreshActiveInHierarchy();
    void UpdateWorldMatrix() const;

    Scene* m_Scene;
    std::string m_Name;
    GameObject* m_Parent = nullptr;
    std::vector<GameObject*> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_SurvivesReload = false;
    bool m_Flushing = false; // freed by the destruction flush now running
    int m_Layer = 0;

    glm::vec3 m_LocalPosition{0.f};
    glm::quat m_LocalRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_LocalScale{1.f};
    mutable glm::mat4 m_LocalToWorld{1.f};
    mutable bool m_WorldDirty = true;
};

} // namespace Engine

// Component must be complete for the definitions below.
#include "platform/core/Component.h"

namespace Engine
{

// --- Template definitions ---------------------------------------------------------------------

template <class T, class... Args> T* GameObject::AddComponent(Args&&... _Args)
{
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(_Args)...)));
}

template <class T> T* GameObject::GetComponent() const
{
    for (const auto& c : m_Components)
        if (c->IsAlive())
            if (T* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <class T> void GameObject::GetComponents(std::vector<T*>& _Out) const
{
    for (const auto& c : m_Components)
        if (c->IsAlive())
            if (T* t = dynamic_cast<T*>(c.get()))
                _Out.push_back(t);
}

template <class T> T* GameObject::GetComponentInChildren(bool _IncludeInactive) const
{
    if (!_IncludeInactive && !m_ActiveInHierarchy)
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (GameObject* child : m_Children)
        if (child->IsAlive())
            if (T* t = child->GetComponentInChildren<T>(_IncludeInactive))
                return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& _Out, bool _IncludeInactive) const
{
    if (!_IncludeInactive && !m_ActiveInHierarchy)
        return;
    GetComponents<T>(_Out);
    for (GameObject* child : m_Children)
        if (child->IsAlive())
            child->GetComponentsInChildren<T>(_Out, _IncludeInactive);
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool _IncludeInactive) const
{
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, _IncludeInactive);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const
{
    for (const GameObject* o = this; o; o = o->m_Parent)
        if (T* t = o->GetComponent<T>())
            return t;
    return nullptr;
}

} // namespace Engine
