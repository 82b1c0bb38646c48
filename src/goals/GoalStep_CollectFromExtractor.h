// GoalStep_CollectFromExtractor: take a piece from an extractor's stock; the first one ends the step.
//
//   {"type": "GoalStep_CollectFromExtractor", "m_Extractor": "Machines/StoneDrill",
//    "m_Wording": "Stand by the drill to take its stone %i"}
#pragma once

#include "goals/ExtractorGoalStep.h"

class GoalStep_CollectFromExtractor : public ExtractorGoalStep
{
protected:
    bool IsTaskDone() override { return !m_Extractor; }
    void Watch(Engine::Subscriptions& _Watch) override;
};
