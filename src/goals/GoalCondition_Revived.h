// GoalCondition_Revived: holds once a revivable is revived (already, or at its next revival).
//
//   {"type": "GoalCondition_Revived", "m_Revivable": "Revival/Bridge"}
#pragma once

#include "goals/GoalCondition.h"

class Revivable;

class GoalCondition_Revived : public GoalCondition
{
public:
    Engine::Ref<Revivable> m_Revivable; // authored

    void CheckBegin() override;

    void Reflect(Engine::Reflector& _R) override;

private:
    Engine::Subscription m_Revived;
};
