// The state dump written at exit (--dump-state FILE): JSON with the frame, the time and one section
// per subsystem that registers one ("phase", "player", "circles", ...). Sections read the live scene
// when the dump is written.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace Engine
{

using StateSection = std::function<void(nlohmann::json& _Dump)>;

// Registers a writer that adds its keys to the dump; returns true (for static registration).
bool RegisterStateSection(const std::string& _Name, StateSection _Writer);

// Builds the dump of the current scene.
nlohmann::json DumpState();

} // namespace Engine

#define REGISTER_STATE_SECTION(NAME, ...)                                                                    \
    [[maybe_unused]] static const bool s_StateSection_##NAME =                                               \
        ::Engine::RegisterStateSection(#NAME, __VA_ARGS__)
