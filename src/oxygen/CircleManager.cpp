#include "oxygen/CircleManager.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(CircleManager);

void CircleManager::Clear() {}
