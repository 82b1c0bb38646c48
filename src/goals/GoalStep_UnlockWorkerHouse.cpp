/*
 * Hands an authored repairable to the shared repair step, which checks, watches and points at it.
 */
#include "goals/GoalStep_UnlockWorkerHouse.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "revival/Revivable_Repairable.h"

REGISTER_COMPONENT(GoalStep_UnlockWorkerHouse);

void GoalStep_UnlockWorkerHouse::Reflect(Engine::Reflector& _R)
{
    RepairGoalStep::Reflect(_R);
    _R.Field("m_WorkerHouse", m_WorkerHouse);
}
