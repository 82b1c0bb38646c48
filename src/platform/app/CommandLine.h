// The game's command line:
//   airlands [--headless] [--frames N] [--dt SECONDS] [--save-dir DIR] [--content DIR] [--seed N]
//            [--clock-offset SECONDS] [--log-level info|warning|error] [--screenshot FILE] [--input-script
//            FILE]
//            [--dump-state FILE] [--control] [--size WxH] [--fps N] [--help]
// and the options the program declares for itself (ExtraOption), whose values reach it through the
// app configuration.
#pragma once

#include "platform/core/Log.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

// An option the program declares beside the engine's own: "NAME N", N a whole number from 1 to max,
// or a flag "NAME" without a value (given, it reads 1).
struct ExtraOption
{
    std::string name; // "--name"
    uint64_t max = 1;
    bool flag = false;
};

struct CommandLine
{
    bool headless = false;
    bool help = false;
    std::optional<uint64_t> frames; // stop after this many frames
    std::optional<float> dt;        // fixed frame time; headless default 1/60
    std::string saveDir;            // empty: the user's data folder
    std::string contentDir;         // empty: the content folder the game was built with
    uint64_t seed = 1;
    long long clockOffset = 0; // seconds added to the wall clock (tests of what happens while closed)
    LogLevel logLevel = LogLevel::Info;
    std::string screenshot;                // write frame N (--frames) as a PNG and exit
    std::string inputScript;               // scripted pointer and key events (see InputScript.h)
    std::string dumpState;                 // JSON of the game's state written at exit
    bool control = false;                  // commands on stdin, one answer a line on stdout (see Control.h)
    std::optional<glm::ivec2> size;        // the window's size in points (headless: the screen's)
    std::optional<uint64_t> fps;           // frame pacing cap, 0 = none; unset: the game's own rate
    std::map<std::string, uint64_t> extra; // the declared extra options that were given, by name
};

std::string Usage(const std::vector<ExtraOption>& _Extra = {});

// Parses the arguments after the program name, _Extra beside the engine's own options. On a bad
// argument returns nullopt and sets _Error to a one-line message.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& _Args, std::string& _Error,
                                            const std::vector<ExtraOption>& _Extra = {});

// True when _Text is a whole number in decimal digits only (no sign, no spaces).
bool ParseWholeNumber(const std::string& _Text, uint64_t& _Out);

} // namespace Engine
