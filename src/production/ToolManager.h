// ToolManager: the registry of tools. On creation it loads every ToolData of the content folder
// assets/Tools, ordered by file name: when two tools serve the same currency, the first one wins.
#pragma once

#include "frame/SingletonMB.h"

#include <vector>

class CurrencyData;
class ToolData;

class ToolManager : public SingletonMB<ToolManager>
{
public:
    static constexpr const char* c_ToolsFolder = "Tools";

    std::vector<const ToolData*> m_Tools;

    // The first tool used for _Currency, or null.
    const ToolData* GetTool(const CurrencyData* _Currency) const;

    void Awake() override;
};
