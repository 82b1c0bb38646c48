// GoalStep_UnlockWorkerHouse: pay a worker house to repair it, so its rescued workers go to work.
//
//   {"type": "GoalStep_UnlockWorkerHouse", "m_WorkerHouse": "Workers/WorkerHouse",
//    "m_Wording": "Repair the workers' house"}
#pragma once

#include "goals/RepairGoalStep.h"

class GoalStep_UnlockWorkerHouse : public RepairGoalStep
{
public:
    Engine::Ref<Revivable_Repairable> m_WorkerHouse; // authored

    void Reflect(Engine::Reflector& _R) override;

protected:
    Revivable_Repairable* GetRepairable() const override { return m_WorkerHouse.Get(); }
    const char* GetWordingField() const override { return "m_Wording"; }
};
