// airlands: parses the command line and runs the game.
#include "autoplay/Autoplay.h"
#include "game/GameManager.h"
#include "platform/app/AppConfig.h"
#include "platform/app/Application.h"

#include <cstdio>

int main(int _Argc, char** _Argv)
{
    Engine::AppConfig& config = Engine::GetAppConfig();
    config.windowTitle = "Airlands";
    config.firstScene = "Game";
    config.extraOptions = {GameManager::LevelOption(), Autoplay::Option()};

    std::vector<std::string> args(_Argv + 1, _Argv + _Argc);
    std::string error;
    std::optional<Engine::CommandLine> options = Engine::ParseCommandLine(args, error, config.extraOptions);
    if (!options || !Autoplay::Install(*options, error))
    {
        std::fprintf(stderr, "airlands: %s\n%s", error.c_str(), Engine::Usage(config.extraOptions).c_str());
        return 2;
    }
    if (options->help)
    {
        std::fputs(Engine::Usage(config.extraOptions).c_str(), stdout);
        return 0;
    }
    return Engine::RunApplication(*options);
}
