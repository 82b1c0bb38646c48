/*
 * Pairs a tool prefab with the currencies it works on; IsUsable compares asset pointers, so an
 * empty list matches nothing.
 */
#include "economy/ToolData.h"

#include "economy/CurrencyData.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

#include <algorithm>

REGISTER_ASSET(ToolData);

bool ToolData::IsUsable(const CurrencyData* _Currency) const
{
    return std::find(m_Currencies.begin(), m_Currencies.end(), _Currency) != m_Currencies.end();
}

void ToolData::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_ToolPrefab", m_ToolPrefab);
    _R.Field("m_Currencies", m_Currencies);
}
