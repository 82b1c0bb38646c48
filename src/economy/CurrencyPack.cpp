/*
 * Binds a pack's currency and amount to their authored names, unchecked.
 */
#include "economy/CurrencyPack.h"

#include "economy/CurrencyData.h"
#include "platform/content/Reflect.h"

void CurrencyPack::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Data", m_Data);
    _R.Field("m_Amount", m_Amount);
}
