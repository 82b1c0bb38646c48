// What the running application is and where it keeps its files: main names the window, the first
// scene, the program's own options and its own player, the application sets the folders, the mode
// and those options' values from the command line.
#pragma once

#include "platform/app/CommandLine.h"
#include "platform/app/InputDriver.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

struct AppConfig
{
    std::string windowTitle;
    std::string firstScene;              // loaded at start, from scenes/<name>.json
    std::filesystem::path dataFolder;    // saves and the log file
    std::filesystem::path contentFolder; // the authored content
    bool headless = false;
    std::vector<ExtraOption> extraOptions;       // declared before the command line is parsed
    std::map<std::string, uint64_t> extraValues; // those given, by name
    // Makes the player inside the program, when it plays by itself; called once the first scene loaded.
    std::function<std::unique_ptr<InputDriver>()> makeInputDriver;
};

AppConfig& GetAppConfig();

} // namespace Engine
