// GoalStep_RepairBridge: pay a revived bridge to rebuild it.
//
//   {"type": "GoalStep_RepairBridge", "m_Bridge": "Revival/Bridge", "m_WordingFormat": "Repair the bridge"}
#pragma once

#include "goals/RepairGoalStep.h"

class GoalStep_RepairBridge : public RepairGoalStep
{
public:
    Engine::Ref<Revivable_Repairable> m_Bridge; // authored

    void Reflect(Engine::Reflector& _R) override;

protected:
    Revivable_Repairable* GetRepairable() const override { return m_Bridge.Get(); }
};
