/*
 * Registers the component; its behaviour is all inherited from Revivable.
 */
#include "revival/Revivable_Prop.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(Revivable_Prop);
