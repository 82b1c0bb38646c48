// airlands: parses the command line and runs the game.
#include "platform/app/AppConfig.h"
#include "platform/app/Application.h"

#include <cstdio>

int main(int _Argc, char** _Argv)
{
    std::vector<std::string> args(_Argv + 1, _Argv + _Argc);
    std::string error;
    std::optional<Engine::CommandLine> options = Engine::ParseCommandLine(args, error);
    if (!options)
    {
        std::fprintf(stderr, "airlands: %s\n%s", error.c_str(), Engine::Usage());
        return 2;
    }
    if (options->help)
    {
        std::fputs(Engine::Usage(), stdout);
        return 0;
    }
    Engine::AppConfig& config = Engine::GetAppConfig();
    config.windowTitle = "Airlands";
    config.firstScene = "Game";
    return Engine::RunApplication(*options);
}
