/*
 * Registers Currency_Diamond as a component; it adds nothing to Currency.
 */
#include "economy/Currency_Diamond.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(Currency_Diamond);
