// GoalCondition: something that must hold before a goal step begins. The step calls CheckBegin when
// it would begin; the condition starts watching and raises onConditionValidated once it holds (maybe
// inside CheckBegin itself).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class GoalCondition : public Engine::Component
{
public:
    Engine::Event<GoalCondition*> onConditionValidated;

    virtual void CheckBegin() = 0;
    // Raises onConditionValidated.
    void ValidateCondition() { onConditionValidated.Invoke(this); }
};
