// ToolData: a tool and the currencies it is used for. The assets live in the content folder
// assets/Tools, where the ToolManager finds them.
#pragma once

#include "platform/content/Content.h"

#include <vector>

class CurrencyData;

class ToolData : public Engine::DataAsset
{
public:
    Engine::TemplateRef m_ToolPrefab; // a Tool on its root
    std::vector<const CurrencyData*> m_Currencies;

    bool IsUsable(const CurrencyData* _Currency) const;
    void Reflect(Engine::Reflector& _R) override;
    void OnLoaded() override;
};
