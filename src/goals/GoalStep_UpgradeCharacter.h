// GoalStep_UpgradeCharacter: buy an upgrade at the desk up to m_UpgradeLevel; the desk screen's arrow
// points at its button meanwhile. A tutorial step shows only that upgrade at the desk (the full list
// comes back when it ends) and plays no camera pan (the player stands at the desk already).
//
//   {"type": "GoalStep_UpgradeCharacter", "m_DeskTr": "Desk", "m_UpgradeData": "Upgrades/Speed",
//    "m_UpgradeLevel": 1, "m_Wording": "Upgrade your speed %i"}
#pragma once

#include "goals/DeskGoalStep.h"

class GoalStep_UpgradeCharacter : public DeskGoalStep
{
protected:
    void Watch(Engine::Subscriptions& _Watch) override;
    bool PlaysPan() const override { return !m_IsTuto; }
    std::string GetWordingIcon() const override;
    void OnShown() override;
    void OnHidden() override;
};
