/*
 * Measures the task by what the astronaut carries at the moment, so pieces that leave the
 * astronaut lower the count again. GetCarried feeds the text, the done test and the change
 * handler.
 */
#include "goals/GoalStep_CollectCurrency.h"

#include "economy/CurrencyData.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "player/Player.h"

REGISTER_COMPONENT(GoalStep_CollectCurrency);

void GoalStep_CollectCurrency::Reflect(Engine::Reflector& _R)
{
    ShownGoalStep::Reflect(_R);
    _R.Field("m_CurrencyData", m_CurrencyData);
    _R.Field("m_TargetTr", m_TargetTr);
    _R.Field("m_Amount", m_Amount);
}

std::string GoalStep_CollectCurrency::Validate() const
{
    return m_CurrencyData ? "" : "m_CurrencyData: the step needs the currency to collect";
}

// Zero without an astronaut, so a step asking for one piece or more stays undone.
int GoalStep_CollectCurrency::GetCarried()
{
    const Player* player = GetPlayer();
    return player ? player->GetCurrencyCount(m_CurrencyData) : 0;
}

std::string GoalStep_CollectCurrency::GetWordingIcon() const
{
    return m_CurrencyData ? m_CurrencyData->m_SaveKey : "";
}

void GoalStep_CollectCurrency::Watch(Engine::Subscriptions& _Watch)
{
    _Watch += OnCarriedChanged(
        [this]
        {
            RefreshWording();
            // With m_Amount 3, a change to 2 only updates the text; 3 completes the step.
            if (GetCarried() >= m_Amount)
                Complete();
        });
}
