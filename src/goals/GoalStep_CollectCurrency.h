// GoalStep_CollectCurrency: carry m_Amount pieces of a currency. The text counts what is carried;
// the arrow stands over the place it comes from.
//
//   {"type": "GoalStep_CollectCurrency", "m_CurrencyData": "Currencies/Stone", "m_Amount": 3,
//    "m_TargetTr": "Bubbles/Nodes/RockNear", "m_WordingFormat": "Grind the rock%n%v/%v %i"}
#pragma once

#include "goals/ShownGoalStep.h"

class CurrencyData;

class GoalStep_CollectCurrency : public ShownGoalStep
{
public:
    // Authored.
    const CurrencyData* m_CurrencyData = nullptr;
    Engine::Ref<Engine::GameObject> m_TargetTr;
    int m_Amount = 1;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;

protected:
    bool IsTaskDone() override { return GetCarried() >= m_Amount; }
    void Watch(Engine::Subscriptions& _Watch) override;
    Engine::GameObject* GetTarget() override { return m_TargetTr.Get(); }
    std::vector<int> GetWordingValues() override { return {GetCarried(), m_Amount}; }
    std::string GetWordingIcon() const override;
    const char* GetWordingField() const override { return "m_WordingFormat"; }

private:
    int GetCarried();
};
