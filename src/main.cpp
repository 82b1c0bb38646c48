// airlands: parses the command line and runs the game.
#include "autoplay/GameProgram.h"
#include "platform/app/Application.h"

#include <cstdio>

int main(int _Argc, char** _Argv)
{
    std::string error;
    // Starts at _Argv + 1 so that the program's own name is not parsed as an option.
    std::optional<Engine::CommandLine> options =
        GameProgram::Configure(std::vector<std::string>(_Argv + 1, _Argv + _Argc), error);
    // Refused arguments end with code 2 and print to stderr; requested help goes to stdout with
    // code 0.
    if (!options)
    {
        std::fprintf(stderr, "airlands: %s\n%s", error.c_str(), GameProgram::Usage().c_str());
        return 2;
    }
    if (options->help)
    {
        std::fputs(GameProgram::Usage().c_str(), stdout);
        return 0;
    }
    return Engine::RunApplication(*options);
}
