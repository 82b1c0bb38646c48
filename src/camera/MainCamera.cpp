#include "camera/MainCamera.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(MainCamera);
