/*
 * Runs at most one conversion at a time, as a sequence guarded by m_IsGenerating. Update checks
 * the zones through CanConvert, picks the pieces and hands them to Convert, which flies them in,
 * destroys them, waits, and adds the new piece. The input zones are told through TookCurrency at
 * the very end. Awake and a subscription keep the production time scaled by the ProductionSpeed
 * factor.
 */
#include "production/Converter.h"

#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "economy/CurrencyZone_Dropable.h"
#include "economy/CurrencyZone_Pickable.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Time.h"
#include "production/ProductionSpeed.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

using namespace Engine;

REGISTER_COMPONENT(Converter);

namespace
{
const glm::vec3 c_Up(0.f, 1.f, 0.f);
}

void Converter::Need::Reflect(Reflector& _R)
{
    _R.Field("m_Data", m_Data);
    _R.Field("m_Count", m_Count);
    _R.Field("m_CurrencyZone", m_CurrencyZone);
}

void Converter::Reflect(Reflector& _R)
{
    Revivable_Repairable::Reflect(_R);
    _R.Field("m_Needs", m_Needs);
    _R.Field("m_TargetCurrency", m_TargetCurrency);
    _R.Field("m_TargetZone", m_TargetZone);
    _R.Field("m_CurrencyContainer", m_CurrencyContainer);
    _R.Field("m_GenDuration", m_GenDuration);
    _R.Field("m_ContainerRotSpeed", m_ContainerRotSpeed);
}

// A zone makes its saved pieces again in its m_CurrencyType: one of another currency would come back
// from the save as pieces nobody counts.
std::string Converter::Validate() const
{
    if (std::string problem = Revivable_Repairable::Validate(); !problem.empty())
        return problem;
    if (!m_TargetCurrency)
        return "m_TargetCurrency: the currency the converter makes";
    const CurrencyZone_Pickable* output = m_TargetZone.Get();
    if (!output)
        return "m_TargetZone: the zone the made pieces go to";
    if (output->m_CurrencyType != m_TargetCurrency)
        return "m_TargetZone: its m_CurrencyType must be the target currency " + m_TargetCurrency->GetName();
    // Negated so that NaN is refused as well; 0 is allowed.
    if (!(m_GenDuration >= 0.f))
        return "m_GenDuration: a production time cannot be negative (" + std::to_string(m_GenDuration) + ")";
    if (m_Needs.empty())
        return "m_Needs: a converter takes at least one currency";
    std::set<const CurrencyZone_Dropable*> zones;
    for (size_t i = 0; i < m_Needs.size(); ++i)
    {
        const std::string field = "m_Needs[" + std::to_string(i) + "]";
        const Need& need = m_Needs[i];
        const CurrencyZone_Dropable* zone = need.m_CurrencyZone.Get();
        if (!need.m_Data)
            return field + ".m_Data: the currency taken";
        if (!zone)
            return field + ".m_CurrencyZone: the zone the pieces are dropped into";
        if (zone->m_AllowedCurrency != need.m_Data || zone->m_CurrencyType != need.m_Data)
            return field + ".m_CurrencyZone: its m_AllowedCurrency and m_CurrencyType must be " +
                   need.m_Data->GetName();
        // Nothing for nothing, and never more than the zone can hold.
        if (need.m_Count < 1 || need.m_Count > int32_t(zone->m_SpotTrs.size()))
            return field + ".m_Count: " + std::to_string(need.m_Count) + " pieces, the zone has " +
                   std::to_string(zone->m_SpotTrs.size()) + " slots (at least 1 piece)";
        // insert reports false for a zone already listed. Two needs of 2 on one zone would both
        // pass CanConvert with 3 pieces there, though 4 are to be taken.
        if (!zones.insert(zone).second)
            return field + ".m_CurrencyZone: each need has a zone of its own";
    }
    return {};
}

void Converter::Awake()
{
    Revivable_Repairable::Awake();
    // Both here and in the subscription the time is worked out from m_GenDuration, so factors
    // replace one another instead of piling up: 4 seconds at 0.5 gives 2, and back at 1 gives 4.
    m_RGenDuration = m_GenDuration * ProductionSpeed::CurrentFactor();
    if (ProductionSpeed* speed = ProductionSpeed::Instance())
        m_SpeedChanged = speed->onFactorChanged.Subscribe([this](float _Factor)
                                                          { m_RGenDuration = m_GenDuration * _Factor; });
    if (CurrencyZone_Pickable* output = m_TargetZone.Get())
        output->SetDefaultSpotCount();
    if (GameObject* container = m_CurrencyContainer.Get(); container && m_TargetCurrency)
        if (Currency* display = Currency::Create(m_TargetCurrency, container->GetPosition(), container))
            display->SetPassive();
}

void Converter::Update()
{
    if (GameObject* container = m_CurrencyContainer.Get())
    {
        // Wrapped: the angle keeps its precision over hours.
        m_ContainerAngle = std::fmod(m_ContainerAngle + m_ContainerRotSpeed * Time::Delta(), 360.f);
        container->SetLocalRotation(glm::angleAxis(glm::radians(m_ContainerAngle), c_Up));
    }
    if (!m_IsRepaired || m_IsGenerating || !CanConvert())
        return;
    std::vector<Ref<Currency>> inputs;
    // CanConvert has just found each zone present and holding enough, so the zones are used
    // without another test.
    for (const Need& need : m_Needs)
        for (Currency* piece : need.m_CurrencyZone->PickCurrencyCount(need.m_Data, need.m_Count))
            inputs.emplace_back(piece);
    // Set before the sequence starts, so that the next Update cannot begin a second conversion,
    // and so that the sequence's own clearing of the flag comes later.
    m_IsGenerating = true;
    StartSequence(Convert(std::move(inputs)));
}

bool Converter::CanConvert() const
{
    // One missing zone or one piece too few refuses the whole conversion: with 2 needed and 1
    // there, nothing is taken from the other zones either.
    for (const Need& need : m_Needs)
        if (const CurrencyZone_Dropable* zone = need.m_CurrencyZone.Get();
            !zone || zone->GetCurrencyAmount(need.m_Data) < need.m_Count)
            return false;
    const CurrencyZone_Pickable* output = m_TargetZone.Get();
    return output && output->CanAddCurrency();
}

// The pieces come by value because a coroutine keeps its value parameters in its own frame; a
// reference to Update's vector would dangle once Update had returned.
Sequence Converter::Convert(std::vector<Ref<Currency>> _Inputs)
{
    const glm::vec3 machine = GetGameObject()->GetPosition();
    std::vector<glm::vec3> from;
    // A piece already gone gets the machine's position, so from keeps the same indices as _Inputs.
    for (const Ref<Currency>& input : _Inputs)
        from.push_back(input ? input->GetGameObject()->GetPosition() : machine);
    co_await Tween(c_SwallowDuration,
                   [&](float _T)
                   {
                       for (size_t i = 0; i < _Inputs.size(); ++i)
                           if (Currency* piece = _Inputs[i].Get())
                               piece->GetGameObject()->SetPosition(glm::mix(from[i], machine, _T));
                   });
    for (const Ref<Currency>& input : _Inputs)
        if (Currency* piece = input.Get())
            Destroy(piece->GetGameObject());
    // Read after the flight, so a factor change during that half second still counts for this
    // conversion. At 4 seconds the wait ends about 4.5 seconds after the start.
    co_await WaitSeconds(m_RGenDuration);
    // The zone is checked before the inputs are taken, but someone else may have filled it since: the
    // piece waits for room rather than lying lost beside a full zone.
    co_await WaitUntil(
        [this]
        {
            const CurrencyZone_Pickable* output = m_TargetZone.Get();
            return output && output->CanAddCurrency();
        });
    // WaitUntil has just seen the zone present. No co_await follows, so adding the piece, telling
    // the input zones and clearing the flag happen in one go, with no frame in between.
    m_TargetZone->AddCurrency(Currency::Create(m_TargetCurrency, machine), false);
    for (const Need& need : m_Needs)
        if (CurrencyZone_Dropable* zone = need.m_CurrencyZone.Get())
            zone->TookCurrency(need.m_Count);
    m_IsGenerating = false;
}

// Runs after the base class's part in RefreshState and OnNeedValidated, so m_IsRepaired is read as
// the base leaves it.
void Converter::EnableInputs()
{
    for (const Need& need : m_Needs)
        if (CurrencyZone_Dropable* zone = need.m_CurrencyZone.Get())
            zone->SetEnabled(m_IsRepaired);
}

void Converter::RefreshState()
{
    Revivable_Repairable::RefreshState();
    EnableInputs();
}

void Converter::OnNeedValidated()
{
    Revivable_Repairable::OnNeedValidated();
    EnableInputs();
}

void Converter::WriteState(nlohmann::json& _Entry) const
{
    Revivable_Repairable::WriteState(_Entry);
    nlohmann::json input = nlohmann::json::object();
    for (const Need& need : m_Needs)
        if (const CurrencyZone_Dropable* zone = need.m_CurrencyZone.Get(); zone && need.m_Data)
            input[need.m_Data->m_SaveKey] = zone->GetCurrencyAmount(need.m_Data);
    _Entry["input"] = input;
    const CurrencyZone_Pickable* output = m_TargetZone.Get();
    // The keys are written even when a reference is missing: 0 without an output zone, null
    // without a target currency.
    _Entry["output"] = output ? output->GetNbSpotTaken() : 0;
    _Entry["converting"] = m_IsGenerating;
    _Entry["makes"] = m_TargetCurrency ? nlohmann::json(m_TargetCurrency->m_SaveKey) : nullptr;
}
