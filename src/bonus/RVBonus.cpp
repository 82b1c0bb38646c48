#include "bonus/RVBonus.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(RVBonus);
