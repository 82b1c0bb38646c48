/*
 * Matches a tool to currencies by pointer identity and checks the asset once it is loaded. An
 * empty currency list passes, but such a tool is usable for nothing.
 */
#include "production/ToolData.h"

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

void ToolData::OnLoaded()
{
    auto fail = [this](const std::string& _What)
    { throw Engine::ContentError("assets/" + GetPath() + ".json: ToolData " + GetPath() + ": " + _What); };
    if (!m_ToolPrefab)
        fail("m_ToolPrefab: a tool needs the template held in the hand");
    // fail throws, so loading ends at the first problem. A null entry would make IsUsable(nullptr)
    // return true.
    if (std::find(m_Currencies.begin(), m_Currencies.end(), nullptr) != m_Currencies.end())
        fail("m_Currencies: every entry must name a currency");
}
