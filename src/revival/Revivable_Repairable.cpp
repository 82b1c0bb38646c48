/*
 * Adds a lasting repaired stage on top of the paid revival. RefreshState derives the stage from
 * the save and shows it at once, whereas OnNeedValidated enters it live, with animation and an
 * optional progression event. Both set m_IsRepaired, so derived classes call the base version
 * first and then act on the flag.
 */
#include "revival/Revivable_Repairable.h"

#include "economy/EconomyLinks.h"
#include "economy/NeedCurrency.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

#include <nlohmann/json.hpp>

using namespace Engine;

REGISTER_COMPONENT(Revivable_Repairable);

void Revivable_Repairable::Reflect(Reflector& _R)
{
    Revivable_Payable::Reflect(_R);
    _R.Field("m_RepairTransfosContainer", m_RepairTransfosContainer);
    _R.Field("m_NeedToTrack", m_NeedToTrack);
    _R.Field("m_TrackingKey", m_TrackingKey);
}

std::string Revivable_Repairable::Validate() const
{
    if (!m_NeedCurrency)
        return "m_NeedCurrency: the need zone paid to repair it";
    // The key is required only when tracking is on; without it the event would be sent with an
    // empty name.
    if (m_NeedToTrack && m_TrackingKey.empty())
        return "m_TrackingKey: the progression event to send when repaired";
    return {};
}

void Revivable_Repairable::Awake()
{
    Revivable_Payable::Awake();
    m_RepairTransfos = Transformation::Gather(m_RepairTransfosContainer.Get());
}

void Revivable_Repairable::RefreshState()
{
    NeedCurrency* need = m_NeedCurrency.Get();
    if (IsPaidFor(c_SaveKey))
    {
        m_IsRepaired = true;
        if (need)
            need->SetEnabled(false);
        Transformation::PlayAll(m_RepairTransfos, true);
        return;
    }
    m_IsRepaired = false;
    // Before revival this switches the zone off, so payment opens only with the revival, whose own
    // refresh comes back here.
    if (need)
        need->SetEnabled(m_IsRevived);
}

void Revivable_Repairable::OnNeedValidated()
{
    m_IsRepaired = true;
    // Saved under this object's position, which must therefore be the same when the state is read
    // back.
    SetSavedState(c_SaveKey, 1);
    if (m_NeedToTrack)
        if (IProgressionTracker* tracker = m_TrackingManager.Get())
            tracker->SendProgressionEvent(m_TrackingKey);
    Transformation::PlayAll(m_RepairTransfos, false);
}

void Revivable_Repairable::WriteState(nlohmann::json& _Entry) const
{
    Revivable::WriteState(_Entry);
    _Entry["repaired"] = m_IsRepaired;
}
