/*
 * Counts pick events from the worker house's tray, so what the astronaut carries or spends has no
 * effect on progress. The count is not a reflected field: it starts at zero and rises only through
 * the handler in Watch.
 */
#include "goals/GoalStep_CollectFromWorkerHouse.h"

#include "economy/CurrencyData.h"
#include "economy/CurrencyZone_Pickable.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

REGISTER_COMPONENT(GoalStep_CollectFromWorkerHouse);

void GoalStep_CollectFromWorkerHouse::Reflect(Engine::Reflector& _R)
{
    ShownGoalStep::Reflect(_R);
    _R.Field("m_CurrencyData", m_CurrencyData);
    _R.Field("m_WorkerHouse", m_WorkerHouse);
    _R.Field("m_Amount", m_Amount);
}

Engine::GameObject* GoalStep_CollectFromWorkerHouse::GetTarget()
{
    CurrencyZone_Pickable* zone = m_WorkerHouse.Get();
    return zone ? zone->GetGameObject() : nullptr;
}

std::string GoalStep_CollectFromWorkerHouse::GetWordingIcon() const
{
    return m_CurrencyData ? m_CurrencyData->m_SaveKey : "";
}

void GoalStep_CollectFromWorkerHouse::Watch(Engine::Subscriptions& _Watch)
{
    if (CurrencyZone_Pickable* zone = m_WorkerHouse.Get())
        _Watch += zone->onPickCurrency.Subscribe(
            [this]
            {
                // One event counts as one piece: with m_Amount 2 the first shows 1, the second
                // shows 2 and completes.
                ++m_AmountPicked;
                RefreshWording();
                if (m_AmountPicked >= m_Amount)
                    Complete();
            });
}
