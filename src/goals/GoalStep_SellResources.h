// GoalStep_SellResources: sell at the desk until the saved money reaches m_MoneyGoal. No arrow and
// no pan: the HUD's desk button and the desk screen's sell button carry tutorial arrows meanwhile. The money
// is read again from the save on every change of what the astronaut carries.
//
//   {"type": "GoalStep_SellResources", "m_MoneyData": "Currencies/Money", "m_MoneyGoal": 50,
//    "m_WordingFormat": "Sell at the desk%n%v/%v %i"}
#pragma once

#include "goals/ShownGoalStep.h"

class CurrencyData;

class GoalStep_SellResources : public ShownGoalStep
{
public:
    // Authored.
    const CurrencyData* m_MoneyData = nullptr;
    int m_MoneyGoal = 1;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;

protected:
    bool IsTaskDone() override { return GetSavedMoney() >= m_MoneyGoal; }
    void Watch(Engine::Subscriptions& _Watch) override;
    std::vector<int> GetWordingValues() override { return {GetSavedMoney(), m_MoneyGoal}; }
    std::string GetWordingIcon() const override;
    const char* GetWordingField() const override { return "m_WordingFormat"; }
    void OnShown() override;
    void OnHidden() override;

private:
    int GetSavedMoney() const;
};
