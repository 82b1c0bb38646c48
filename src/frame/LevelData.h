// LevelData: the authored description of one level (planet).
#pragma once

#include "platform/content/Content.h"

#include <string>

class LevelData : public Engine::DataAsset
{
public:
    Engine::TemplateRef m_LevelPrefab;      // root component: Level
    Engine::TemplateRef m_MetaPlanetPrefab; // this planet on the planet map
    std::string m_PlanetIcon;               // sprite shown in the main menu

    void Reflect(Engine::Reflector& _R) override;
    void OnLoaded() override;
};
