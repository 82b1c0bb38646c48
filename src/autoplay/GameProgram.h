// GameProgram: what makes the engine's application the airlands program — its window title, first
// scene and own options (--level, --autoplay) — so the program and the tools that run the game in
// their own process (benchmarks) start it the same way.
#pragma once

#include "platform/app/CommandLine.h"

#include <optional>
#include <string>
#include <vector>

namespace GameProgram
{

// Sets up the app configuration and parses the arguments after the program name; with --autoplay it
// installs the player inside the program. On a bad argument returns nullopt with a one-line _Error.
std::optional<Engine::CommandLine> Configure(const std::vector<std::string>& _Args, std::string& _Error);

// The usage text, with the program's own options.
std::string Usage();

} // namespace GameProgram
