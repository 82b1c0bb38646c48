// ToolManager: the registry of tools.
#pragma once

#include "frame/SingletonMB.h"

#include <vector>

class CurrencyData;
class ToolData;

class ToolManager : public SingletonMB<ToolManager>
{
public:
    std::vector<const ToolData*> m_Tools; // authored

    // The first tool used for _Currency, or null.
    const ToolData* GetTool(const CurrencyData* _Currency) const;

    void Reflect(Engine::Reflector& _R) override;
};
