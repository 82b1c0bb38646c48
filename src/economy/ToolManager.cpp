/*
 * Picks the tool for a currency: the first usable entry of m_Tools wins, so list order decides,
 * and null means none fits.
 */
#include "economy/ToolManager.h"

#include "economy/ToolData.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

REGISTER_COMPONENT(ToolManager);

const ToolData* ToolManager::GetTool(const CurrencyData* _Currency) const
{
    for (const ToolData* tool : m_Tools)
        if (tool && tool->IsUsable(_Currency))
            return tool;
    return nullptr;
}

void ToolManager::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Tools", m_Tools);
}
