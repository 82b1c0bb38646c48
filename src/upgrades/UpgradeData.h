// UpgradeData: an upgrade of the astronaut bought at the desk. Its key tells the astronaut which
// property the value drives ("Speed", "Life", "Stacking", "Grinding").
#pragma once

#include "platform/content/Content.h"

#include <string>

class UpgradeData : public Engine::DataAsset
{
public:
    std::string m_SaveKey;

    void Reflect(Engine::Reflector& _R) override;
};
