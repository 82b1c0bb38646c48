#include "upgrades/Desk_Character.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(Desk_Character);
