#include "revival/Revivable_SpaceShip.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(Revivable_SpaceShip);
