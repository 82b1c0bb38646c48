/*
 * Passes a component's enabling and sequence calls on to the scene of its object, which needs
 * GameObject::AddComponent to have set m_GameObject first, as it is null until then.
 */
#include "platform/core/Component.h"

#include "platform/core/Scene.h"

namespace Engine
{

Component::Component() = default;
Component::~Component() = default;

Scene& Component::GetScene() const
{
    return m_GameObject->GetScene();
}

void Component::SetEnabled(bool _Enabled)
{
    if (m_Enabled == _Enabled)
        return;
    // Stored before the scene is told, so IsActiveAndEnabled already gives the new state while the
    // scene reacts.
    m_Enabled = _Enabled;
    // Before Awake, or under an inactive object, only the flag changes.
    if (!IsAlive() || !m_GameObject->IsActiveInHierarchy() || !m_Awoken)
        return;
    if (_Enabled)
        GetScene().EnableComponent(this);
    else
        GetScene().DisableComponent(this);
}

bool Component::IsActiveAndEnabled() const
{
    return m_Enabled && IsAlive() && m_GameObject->IsActiveInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence _Sequence)
{
    return GetScene().StartSequence(this, std::move(_Sequence));
}

void Component::StopSequence(SequenceHandle& _Handle)
{
    GetScene().StopSequence(_Handle);
    _Handle = {};
}

void Component::StopAllSequences()
{
    GetScene().StopSequencesOf(this);
}

bool Component::IsRunning(SequenceHandle _Handle) const
{
    return GetScene().IsSequenceRunning(_Handle);
}

} // namespace Engine
