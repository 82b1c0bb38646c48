// GoalStep_GoToDesk: walk to the character desk; reaching it completes the step.
//
//   {"type": "GoalStep_GoToDesk", "m_DeskTr": "Desk", "m_UpgradeData": "Upgrades/Speed",
//    "m_Wording": "Go to the desk"}
#pragma once

#include "goals/DeskGoalStep.h"

class GoalStep_GoToDesk : public DeskGoalStep
{
protected:
    void Watch(Engine::Subscriptions& _Watch) override;
};
