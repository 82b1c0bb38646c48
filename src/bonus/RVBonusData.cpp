/*
 * Loads the bonus assets, checks them and keeps their waiting countdown. Each derived type calls
 * the base Reflect and OnLoaded first and then adds its own fields and checks; a bad value ends in
 * the exception thrown by Fail. SetWaiting and WaitingLoop are const although they change the
 * state, since the assets are passed around as const pointers. That state is therefore shared by
 * everyone who holds the same asset.
 */
#include "bonus/RVBonusData.h"

#include "bonus/RVBonusData_BagUpgrade.h"
#include "bonus/RVBonusData_Chest.h"
#include "bonus/RVBonusData_ProductionTimed.h"
#include "bonus/RVBonusData_SuitTimed.h"
#include "economy/CurrencyData.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

#include <cmath>
#include <filesystem>

REGISTER_ASSET(RVBonusData);
REGISTER_ASSET(RVBonusData_Chest);
REGISTER_ASSET(RVBonusData_SuitTimed);
REGISTER_ASSET(RVBonusData_BagUpgrade);
REGISTER_ASSET(RVBonusData_ProductionTimed);

const char* ToString(RVBonusData::State _State)
{
    switch (_State)
    {
    case RVBonusData::State::AVAILABLE:
        return "AVAILABLE";
    case RVBonusData::State::WAITING:
        return "WAITING";
    case RVBonusData::State::ACTIVE:
        return "ACTIVE";
    }
    // Reached only by a value that matches none of the cases above.
    return "?";
}

std::vector<const RVBonusData*> RVBonusData::LoadAll()
{
    // With the error code the directory check does not throw; a missing or unreadable folder
    // simply gives no bonuses.
    std::error_code error;
    if (!std::filesystem::is_directory(Engine::Content::Root() / "assets" / c_BonusesFolder, error))
        return {};
    return Engine::Content::LoadFolder<RVBonusData>(c_BonusesFolder);
}

void RVBonusData::SetWaiting(float _Delay) const
{
    // Overwrites whatever state the bonus had, so the caller checks for AVAILABLE first, as
    // OfferGrindBonus does.
    m_State = State::WAITING;
    m_RemainingTime = _Delay;
}

void RVBonusData::WaitingLoop(float _Delta) const
{
    // To be called only while WAITING: on an ACTIVE bonus it would end in AVAILABLE while the
    // manager still counts it as running.
    m_RemainingTime -= _Delta;
    if (m_RemainingTime <= 0.f)
        m_State = State::AVAILABLE;
}

void RVBonusData::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_BonusKey", m_BonusKey);
    _R.Field("m_Desc", m_Desc);
    _R.Field("m_RVName", m_RVName);
    _R.Field("m_Icon", m_Icon);
    _R.Field("m_IsTimed", m_IsTimed);
    _R.Field("m_Duration", m_Duration);
    _R.Field("m_HasTimeout", m_HasTimeout);
    _R.Field("m_Timeout", m_Timeout);
    _R.Field("m_Prefab", m_Prefab);
}

void RVBonusData::Fail(const std::string& _What) const
{
    throw Engine::ContentError("assets/" + GetPath() + ".json: bonus " + GetPath() + ": " + _What);
}

void RVBonusData::OnLoaded()
{
    // Fail throws, so the checks stop at the first problem and the later ones may rely on the
    // earlier.
    if (m_BonusKey.empty())
        Fail("m_BonusKey: a bonus needs the key its listeners know it by");
    if (m_RVName.empty())
        Fail("m_RVName: a bonus needs the name of its rewarded video");
    // A timer that never runs down (or never starts) would hold the bonus forever.
    if (m_IsTimed && !(std::isfinite(m_Duration) && m_Duration > 0.f))
        Fail("m_Duration: a timed bonus needs a duration above 0, not " + std::to_string(m_Duration));
    // Checked only when the flag is set; an unused timeout may hold any value. The finite test
    // refuses NaN and infinity.
    if (m_HasTimeout && !(std::isfinite(m_Timeout) && m_Timeout > 0.f))
        Fail("m_Timeout: an offer that times out needs a timeout above 0, not " + std::to_string(m_Timeout));
}

void RVBonusData_Chest::Reflect(Engine::Reflector& _R)
{
    RVBonusData::Reflect(_R);
    _R.Field("m_CurrencyData", m_CurrencyData);
    _R.Field("m_CurrencyAmount", m_CurrencyAmount);
}

void RVBonusData_Chest::OnLoaded()
{
    RVBonusData::OnLoaded();
    // This is tested on loading, so code that receives a chest need not expect a missing currency
    // or an amount of 0.
    if (!m_CurrencyData)
        Fail("m_CurrencyData: a chest needs the currency it gives");
    if (m_CurrencyAmount <= 0)
        Fail("m_CurrencyAmount: a chest gives more than 0, not " + std::to_string(m_CurrencyAmount));
}

void RVBonusData_SuitTimed::Reflect(Engine::Reflector& _R)
{
    RVBonusData::Reflect(_R);
    _R.Field("m_SpeedFactor", m_SpeedFactor);
}

void RVBonusData_SuitTimed::OnLoaded()
{
    RVBonusData::OnLoaded();
    // Values between 0 and 1 pass, so a factor of 0.5 is accepted.
    if (!(std::isfinite(m_SpeedFactor) && m_SpeedFactor > 0.f))
        Fail("m_SpeedFactor: must be above 0, not " + std::to_string(m_SpeedFactor));
}

void RVBonusData_BagUpgrade::Reflect(Engine::Reflector& _R)
{
    RVBonusData::Reflect(_R);
    _R.Field("m_SlotCount", m_SlotCount);
}

void RVBonusData_BagUpgrade::OnLoaded()
{
    RVBonusData::OnLoaded();
    // The count is added to the Stacking upgrade when the bonus is taken, so 0 would give nothing
    // and a negative one would take slots away.
    if (m_SlotCount <= 0)
        Fail("m_SlotCount: a bag upgrade adds more than 0 slots, not " + std::to_string(m_SlotCount));
}

void RVBonusData_ProductionTimed::Reflect(Engine::Reflector& _R)
{
    RVBonusData::Reflect(_R);
    _R.Field("m_ProductionSpeedFactor", m_ProductionSpeedFactor);
}

void RVBonusData_ProductionTimed::OnLoaded()
{
    RVBonusData::OnLoaded();
    // ApplyReaction sets this factor outright and puts back 1 at the end, so it is measured
    // against normal speed and does not build up when the bonus is extended.
    if (!(std::isfinite(m_ProductionSpeedFactor) && m_ProductionSpeedFactor > 0.f))
        Fail("m_ProductionSpeedFactor: must be above 0, not " + std::to_string(m_ProductionSpeedFactor));
}
