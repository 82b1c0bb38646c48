/*
 * Takes progress from the saved money, so money held before the step began counts toward
 * m_MoneyGoal too. A change in what the astronaut carries is only the cue to read the save again.
 * OnShown and OnHidden switch the same two arrows on and off.
 */
#include "goals/GoalStep_SellResources.h"

#include "economy/CurrencyData.h"
#include "frame/SaveManager.h"
#include "goals/GoalLinks.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

REGISTER_COMPONENT(GoalStep_SellResources);

void GoalStep_SellResources::Reflect(Engine::Reflector& _R)
{
    ShownGoalStep::Reflect(_R);
    _R.Field("m_MoneyData", m_MoneyData);
    _R.Field("m_MoneyGoal", m_MoneyGoal);
}

std::string GoalStep_SellResources::Validate() const
{
    return m_MoneyData ? "" : "m_MoneyData: the step needs the currency sold for";
}

int GoalStep_SellResources::GetSavedMoney() const
{
    const SaveManager* save = GetSaveManager();
    // Zero without a save or currency data, which leaves a goal of one or more unmet.
    return save && m_MoneyData ? save->GetCurrency(m_MoneyData->m_SaveKey, m_MoneyData->m_IsHardCurrency) : 0;
}

std::string GoalStep_SellResources::GetWordingIcon() const
{
    return m_MoneyData ? m_MoneyData->m_SaveKey : "";
}

void GoalStep_SellResources::Watch(Engine::Subscriptions& _Watch)
{
    _Watch += OnCarriedChanged(
        [this]
        {
            RefreshWording();
            // The sale must be in the save by now: at 40 of 50 the step waits for the next change.
            if (GetSavedMoney() >= m_MoneyGoal)
                Complete();
        });
}

void GoalStep_SellResources::OnShown()
{
    if (IGoalHud* hud = GetGoalHud())
        hud->EnableDeskArrow(true);
    if (IGoalDeskView* desk = GetGoalDeskView())
        desk->EnableSellArrow(true);
}

void GoalStep_SellResources::OnHidden()
{
    if (IGoalHud* hud = GetGoalHud())
        hud->EnableDeskArrow(false);
    if (IGoalDeskView* desk = GetGoalDeskView())
        desk->EnableSellArrow(false);
}
