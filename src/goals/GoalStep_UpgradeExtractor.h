// GoalStep_UpgradeExtractor: raise an extractor to level m_UpgradeLevel with its upgrade panel.
//
//   {"type": "GoalStep_UpgradeExtractor", "m_Extractor": "Machines/StoneDrill", "m_UpgradeLevel": 1,
//    "m_Wording": "Upgrade the drill %i"}
#pragma once

#include "goals/ExtractorGoalStep.h"

class GoalStep_UpgradeExtractor : public ExtractorGoalStep
{
public:
    int m_UpgradeLevel = 1; // authored

    void Reflect(Engine::Reflector& _R) override;

protected:
    bool IsTaskDone() override;
    void Watch(Engine::Subscriptions& _Watch) override;
};
