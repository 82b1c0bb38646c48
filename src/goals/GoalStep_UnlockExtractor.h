// GoalStep_UnlockExtractor: pay an extractor's unlock price. Done already once it is unlocked (a
// machine restored unlocked has no price left to pay).
//
//   {"type": "GoalStep_UnlockExtractor", "m_Extractor": "Machines/StoneDrill",
//    "m_Wording": "Unlock the stone drill %i"}
#pragma once

#include "goals/ExtractorGoalStep.h"

class GoalStep_UnlockExtractor : public ExtractorGoalStep
{
protected:
    bool IsTaskDone() override;
    void Watch(Engine::Subscriptions& _Watch) override;
};
