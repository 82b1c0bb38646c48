// RepairGoalStep: the common ground of the steps that ask for a repair (the bridge, the spaceship):
// done already once the repairable is repaired, completed when its need zone is paid.
#pragma once

#include "goals/ShownGoalStep.h"

class Revivable_Repairable;

class RepairGoalStep : public ShownGoalStep
{
protected:
    virtual Revivable_Repairable* GetRepairable() const = 0;

    bool IsTaskDone() override;
    void Watch(Engine::Subscriptions& _Watch) override;
    Engine::GameObject* GetTarget() override;
    const char* GetWordingField() const override { return "m_WordingFormat"; }
};
