// Where the running game keeps its files and how it was started; set once by main.
#pragma once

#include <filesystem>

namespace Engine
{

struct AppConfig
{
    std::filesystem::path dataFolder;    // saves and the log file
    std::filesystem::path contentFolder; // the authored content
    bool headless = false;
};

AppConfig& GetAppConfig();

} // namespace Engine
