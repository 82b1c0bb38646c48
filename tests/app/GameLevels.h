// The game's list of levels as the scene "Game" authors it (GameManager's m_Levels), for tests whose
// level numbers depend on how many planets there are.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::string> GameLevels()
{
    std::ifstream file(std::string(AIRLANDS_SOURCE_DIR) + "/content/scenes/Game.json");
    const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
    if (scene.is_discarded())
        return {};
    for (const nlohmann::json& object : scene["objects"])
        for (const nlohmann::json& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "GameManager")
                return component.value("m_Levels", std::vector<std::string>{});
    return {};
}

// The level number (from 1) of the level template _Level ("Levels/Level4") in that list.
inline int LevelNumber(const std::string& _Level)
{
    const std::vector<std::string> levels = GameLevels();
    const auto it = std::find(levels.begin(), levels.end(), _Level);
    EXPECT_NE(it, levels.end()) << _Level << " is not among the game's levels";
    return it == levels.end() ? 0 : int(it - levels.begin()) + 1;
}
