/*
 * Switches an object between its dead and revived looks and raises onRevived with each switch.
 * Awake gathers both transformation lists and registers with the circle manager; Init and Revive
 * then set the lasting state, while ReviveTemporary changes the look and leaves m_IsRevived alone.
 */
#include "revival/Revivable.h"

#include "economy/EconomyLinks.h"
#include "frame/SaveManager.h"
#include "oxygen/CircleManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <nlohmann/json.hpp>

using namespace Engine;

REGISTER_COMPONENT(Revivable);

void Revivable::Reflect(Reflector& _R)
{
    _R.Field("m_IsTemporaryRevivable", m_IsTemporaryRevivable);
    _R.Field("m_ReviveTransfosContainer", m_ReviveTransfosContainer);
    _R.Field("m_DeadTransfosContainer", m_DeadTransfosContainer);
}

void Revivable::Awake()
{
    m_CircleManager = CircleManager::Instance();
    m_SaveManager = SaveManager::Instance();
    m_TrackingManager = FindObjectOfType<IProgressionTracker>();
    m_ReviveTransfos = Transformation::Gather(m_ReviveTransfosContainer.Get());
    m_DeadTransfos = Transformation::Gather(m_DeadTransfosContainer.Get());
    // Comes after both lists are gathered, so that a revival finds them filled as soon as the
    // manager knows this object.
    if (CircleManager* circles = m_CircleManager.Get())
        circles->RegisterRevivable(this);
}

glm::vec3 Revivable::GetRevivePosition() const
{
    return GetGameObject()->GetPosition();
}

void Revivable::Init(bool _IsRevived)
{
    if (_IsRevived)
        Revive(true);
}

void Revivable::Revive(bool _Immediate)
{
    if (m_IsRevived)
        return;
    m_IsRevived = true;
    // Going from temporary to final only moves the flag; the transformations are not replayed, but
    // the event below is still raised.
    if (m_IsTemporaryRevived)
        m_IsTemporaryRevived = false; // the revived look already shows
    else
    {
        Transformation::StopAll(m_DeadTransfos);
        Transformation::PlayAll(m_ReviveTransfos, _Immediate);
    }
    onRevived.Invoke(true, _Immediate);
}

void Revivable::ReviveTemporary(bool _Revive, bool _Immediate)
{
    // m_IsRevived is not consulted here: passing false plays the dead look even on an object
    // revived for good, so callers must check first.
    m_IsTemporaryRevived = _Revive;
    Transformation::StopAll(_Revive ? m_DeadTransfos : m_ReviveTransfos);
    Transformation::PlayAll(_Revive ? m_ReviveTransfos : m_DeadTransfos, _Immediate);
    onRevived.Invoke(_Revive, _Immediate);
}

const char* Revivable::GetStateKind() const
{
    return TypeNameOf(*this).c_str();
}

void Revivable::WriteState(nlohmann::json& _Entry) const
{
    _Entry["revived"] = m_IsRevived;
    _Entry["temporary"] = m_IsTemporaryRevived;
}
