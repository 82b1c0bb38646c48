// What the running application is and where it keeps its files: main names the window and the
// first scene, the application sets the folders and the mode from the command line.
#pragma once

#include <filesystem>
#include <string>

namespace Engine
{

struct AppConfig
{
    std::string windowTitle;
    std::string firstScene;              // loaded at start, from scenes/<name>.json
    std::filesystem::path dataFolder;    // saves and the log file
    std::filesystem::path contentFolder; // the authored content
    bool headless = false;
};

AppConfig& GetAppConfig();

} // namespace Engine
