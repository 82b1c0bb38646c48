#include "goals/Level.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(Level);
