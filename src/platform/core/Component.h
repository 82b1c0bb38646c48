// Component: behaviour attached to a GameObject, called by the scene through its life cycle.
//
// Order within one frame: input → fixed steps (physics, triggers, FixedUpdate) → Update →
// resumed sequences → LateUpdate → destruction flush → render → end-of-frame sequences.
// Awake runs when the component first finds its object active (at creation for active objects),
// OnEnable/OnDisable whenever it becomes active-and-enabled or stops being so, Start once before
// its first Update. OnDestroy runs at the flush, for components that were awoken.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <string>
#include <vector>

namespace Engine
{

class GameObject;
class Reflector;
class Scene;

class Component : public Object
{
public:
    Component();
    ~Component() override;

    GameObject* GetGameObject() const { return m_GameObject; }
    Scene& GetScene() const;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool _Enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;

    // Timed sequences owned by this component (see Sequence.h).
    SequenceHandle StartSequence(Sequence _Sequence);
    void StopSequence(SequenceHandle& _Handle);
    void StopAllSequences();
    bool IsRunning(SequenceHandle _Handle) const;

    // The authored fields, listed once: read from content, and shown in error messages.
    virtual void Reflect(Reflector&) {}
    // A problem with the authored values once they are all read ("m_LoopIndex must be lower than the
    // number of levels"), or empty. Content loading stops on a problem.
    virtual std::string Validate() const { return {}; }

    // Life cycle, called by the scene.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // _Other is the collider component of the other object.
    virtual void OnTriggerEnter(Component* /*_Other*/) {}
    virtual void OnTriggerExit(Component* /*_Other*/) {}
    virtual void OnApplicationPause(bool /*_Paused*/) {}
    virtual void OnApplicationFocus(bool /*_Focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Scene;
    friend class GameObject;

    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_InEnabledState = false; // OnEnable called and OnDisable not yet
    bool m_StartQueued = false;
    bool m_Flushing = false; // freed by the destruction flush now running
};

} // namespace Engine

#include "platform/core/GameObject.h"

namespace Engine
{
template <class T> T* Component::GetComponent() const
{
    return m_GameObject->GetComponent<T>();
}
} // namespace Engine
