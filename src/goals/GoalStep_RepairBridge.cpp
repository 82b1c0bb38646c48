/*
 * Loads the bridge reference that GetRepairable hands to RepairGoalStep, whose own fields are
 * reflected first.
 */
#include "goals/GoalStep_RepairBridge.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "revival/Revivable_Repairable.h"

REGISTER_COMPONENT(GoalStep_RepairBridge);

void GoalStep_RepairBridge::Reflect(Engine::Reflector& _R)
{
    RepairGoalStep::Reflect(_R);
    _R.Field("m_Bridge", m_Bridge);
}
