/*
 * Loads the tool list once in Awake and answers lookups from it with a linear search. Until then,
 * or without the folder, GetTool returns null.
 */
#include "production/ToolManager.h"

#include "platform/content/Content.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "production/ToolData.h"

#include <filesystem>

using namespace Engine;

REGISTER_COMPONENT(ToolManager);

const ToolData* ToolManager::GetTool(const CurrencyData* _Currency) const
{
    for (const ToolData* tool : m_Tools)
        if (tool && tool->IsUsable(_Currency))
            return tool;
    return nullptr;
}

void ToolManager::Awake()
{
    std::error_code error;
    // The error_code overload reports a missing or unreadable path as false instead of throwing,
    // so that case ends in the warning.
    if (!std::filesystem::is_directory(Content::Root() / "assets" / c_ToolsFolder, error))
    {
        Log::Warning(std::string("[ToolManager] no folder assets/") + c_ToolsFolder +
                     " in the content: nothing can be ground");
        return;
    }
    // A broken tool asset stops the loading with its message.
    m_Tools = Content::LoadFolder<ToolData>(c_ToolsFolder);
}
