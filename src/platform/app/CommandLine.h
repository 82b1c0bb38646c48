// The game's command line:
//   airlands [--headless] [--frames N] [--dt SECONDS] [--save-dir DIR] [--content DIR] [--seed N]
//            [--log-level info|warning|error] [--screenshot FILE] [--input-script FILE]
//            [--dump-state FILE] [--help]
#pragma once

#include "platform/core/Log.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

struct CommandLine
{
    bool headless = false;
    bool help = false;
    std::optional<uint64_t> frames; // stop after this many frames
    std::optional<float> dt;        // fixed frame time; headless default 1/60
    std::string saveDir;            // empty: the user's data folder
    std::string contentDir;         // empty: the content folder the game was built with
    uint64_t seed = 1;
    LogLevel logLevel = LogLevel::Info;
    std::string screenshot;  // write frame N (--frames) as a PNG and exit
    std::string inputScript; // scripted pointer and key events (see InputScript.h)
    std::string dumpState;   // JSON of the game's state written at exit
};

const char* Usage();

// Parses the arguments after the program name. On a bad argument returns nullopt and sets _Error
// to a one-line message.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& _Args, std::string& _Error);

} // namespace Engine
