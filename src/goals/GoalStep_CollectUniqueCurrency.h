// GoalStep_CollectUniqueCurrency: pick up one particular piece lying in the world (the level's metal
// piece). Done already once that piece is collected, or gone.
//
//   {"type": "GoalStep_CollectUniqueCurrency", "m_TargetCurrency": "Revival/SupplyCrate/Metal",
//    "m_WordingFormat": "Find the metal%n%v/%v %i"}
#pragma once

#include "goals/ShownGoalStep.h"

class Currency;

class GoalStep_CollectUniqueCurrency : public ShownGoalStep
{
public:
    Engine::Ref<Currency> m_TargetCurrency; // authored

    void Reflect(Engine::Reflector& _R) override;

protected:
    bool IsTaskDone() override;
    void Watch(Engine::Subscriptions& _Watch) override;
    Engine::GameObject* GetTarget() override;
    std::vector<int> GetWordingValues() override { return {0, 1}; }
    std::string GetWordingIcon() const override;
    const char* GetWordingField() const override { return "m_WordingFormat"; }
};
