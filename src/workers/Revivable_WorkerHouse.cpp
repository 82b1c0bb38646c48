/*
 * Links a repairable building to the currency zone that its workers fill. The zone is looked up
 * again on each use, and an unresolved reference is tolerated: the queries answer false or 0, and
 * the workers' target falls back to the house itself. Awake gives the zone its default spot count,
 * while Init, for a house that is already repaired, turns the time since the last save into filled
 * slots through EarnOffline.
 */
#include "workers/Revivable_WorkerHouse.h"

#include "economy/CurrencyZone.h"
#include "frame/SaveManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "services/NotificationsManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Engine;

REGISTER_COMPONENT(Revivable_WorkerHouse);

void Revivable_WorkerHouse::Reflect(Reflector& _R)
{
    Revivable_Repairable::Reflect(_R);
    _R.Field("m_CurrencyZone", m_CurrencyZone);
}

std::string Revivable_WorkerHouse::Validate() const
{
    // An inherited problem is returned first, so the zone is only examined once the base fields
    // pass.
    if (std::string problem = Revivable_Repairable::Validate(); !problem.empty())
        return problem;
    if (!m_CurrencyZone)
        return "m_CurrencyZone: the zone its workers fill";
    return {};
}

void Revivable_WorkerHouse::Awake()
{
    Revivable_Repairable::Awake();
    if (CurrencyZone* zone = m_CurrencyZone.Get())
        zone->SetDefaultSpotCount();
}

void Revivable_WorkerHouse::Init(bool _IsRevived)
{
    Revivable_Repairable::Init(_IsRevived);
    if (IsRepaired())
        EarnOffline();
}

int32_t Revivable_WorkerHouse::GetEarnings(std::chrono::seconds _Elapsed, int32_t _FreeSlots)
{
    if (_Elapsed.count() <= 0 || _FreeSlots <= 0)
        return 0;
    // With 1700 seconds and 2 free slots, 1700 / 500 gives 3 and the cap leaves 2. The minimum is
    // taken in 64 bits before narrowing, so a very long absence cannot overflow the result.
    return int32_t(std::min<int64_t>(_Elapsed.count() / c_EarningsFrequency, _FreeSlots));
}

void Revivable_WorkerHouse::EarnOffline()
{
    CurrencyZone* zone = m_CurrencyZone.Get();
    const SaveManager* save = m_SaveManager.Get();
    if (!zone || !save)
        return;
    // Negative when the clock was set back, which GetEarnings turns into 0.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(WallClock::Now() - save->GetLastDateTime());
    const int32_t free = zone->GetCapacity();
    const int32_t earned =
        NotificationsManager::IsPastFirstReminder(elapsed) ? free : GetEarnings(elapsed, free);
    if (earned > 0)
        Log::Info(GetGameObject()->GetPath() + ": " + std::to_string(earned) + " pieces earned while away");
    // Reached with 0 as well; only the log line depends on something having been earned.
    zone->FillSlot(earned);
}

bool Revivable_WorkerHouse::CanAddCurrency() const
{
    const CurrencyZone* zone = m_CurrencyZone.Get();
    return zone && zone->CanAddCurrency();
}

bool Revivable_WorkerHouse::AddCurrency(Currency* _Currency)
{
    CurrencyZone* zone = m_CurrencyZone.Get();
    if (!_Currency || !zone || !zone->CanAddCurrency())
        return false;
    zone->AddCurrency(_Currency, false);
    return true;
}

glm::vec3 Revivable_WorkerHouse::GetWorkerTarget() const
{
    const CurrencyZone* zone = m_CurrencyZone.Get();
    return (zone ? zone->GetGameObject() : GetGameObject())->GetPosition();
}

void Revivable_WorkerHouse::WriteState(nlohmann::json& _Entry) const
{
    Revivable_Repairable::WriteState(_Entry);
    const CurrencyZone* zone = m_CurrencyZone.Get();
    // Without a zone the key is still written, as 0.
    _Entry["pieces"] = zone ? zone->GetNbSpotTaken() : 0;
}
