/*
 * Brings the offer back after a delay. Any start of the same bonus, heard through the manager,
 * removes the current offer and sets the countdown; Update runs it down and creates the next
 * offer. Revive leaves a running countdown alone.
 */
#include "bonus/RVSpot_Timed.h"

#include "bonus/RVBonus.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <nlohmann/json.hpp>

#include <cmath>

REGISTER_COMPONENT(RVSpot_Timed);

void RVSpot_Timed::Reflect(Engine::Reflector& _R)
{
    RVSpot::Reflect(_R);
    _R.Field("m_DelayBeforeReappear", m_DelayBeforeReappear);
}

std::string RVSpot_Timed::Validate() const
{
    // Written as a negated test so that NaN fails too; infinity is refused, 0 is accepted.
    if (!(std::isfinite(m_DelayBeforeReappear) && m_DelayBeforeReappear >= 0.f))
        return "m_DelayBeforeReappear must be 0 or more, not " + std::to_string(m_DelayBeforeReappear);
    return RVSpot::Validate();
}

void RVSpot_Timed::Start()
{
    if (CanOffer())
        CreateBonus();
}

void RVSpot_Timed::Revive(bool _Immediate)
{
    RVSpot::Revive(_Immediate);
    // During a wait Update creates the offer when the time is up, so none is made here.
    if (m_NeedToBeRevived && !m_IsWaiting)
        CreateBonus();
}

void RVSpot_Timed::OnBonusActivated(const RVBonusData* _Bonus, glm::vec3, bool _Enabled)
{
    // The end of a bonus is ignored, so the delay counts from its start. Bonuses are compared by
    // asset, not by key.
    if (!_Enabled || _Bonus != m_Data)
        return;
    if (RVBonus* offer = m_Bonus.Get())
        Engine::Destroy(offer->GetGameObject());
    m_IsWaiting = true;
    // A new start during a wait begins the full delay again: with a delay of 60 and 20 seconds
    // left, it goes back to 60.
    m_RemainingTime = m_DelayBeforeReappear;
}

void RVSpot_Timed::Update()
{
    if (!m_IsWaiting)
        return;
    m_RemainingTime -= Engine::Time::Delta();
    if (m_RemainingTime > 0.f)
        return;
    m_IsWaiting = false;
    CreateBonus();
}

const char* RVSpot_Timed::GetSpotState() const
{
    return m_IsWaiting ? "waiting" : RVSpot::GetSpotState();
}

void RVSpot_Timed::WriteState(nlohmann::json& _Entry) const
{
    RVSpot::WriteState(_Entry);
    _Entry["timeLeft"] = m_IsWaiting ? nlohmann::json(m_RemainingTime) : nlohmann::json(nullptr);
}
