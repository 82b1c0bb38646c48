/*
 * Loads the ship that GetRepairable hands to the base step, and the icon name that GetWordingIcon
 * returns unchanged.
 */
#include "goals/GoalStep_RepairSpaceShip.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "revival/Revivable_Repairable.h"

REGISTER_COMPONENT(GoalStep_RepairSpaceShip);

void GoalStep_RepairSpaceShip::Reflect(Engine::Reflector& _R)
{
    RepairGoalStep::Reflect(_R);
    _R.Field("m_SpaceShip", m_SpaceShip);
    _R.Field("m_SpaceShipIcon", m_SpaceShipIcon);
}
