// Layer names shared by physics and rendering: up to 32 names, "Default" is layer 0.
// Content may declare layers of its own; asking for an unknown name registers it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Layers
{

constexpr int c_MaxLayers = 32;

// The layer of a name, registering it when new; -1 when all 32 are taken.
int Get(std::string_view _Name);
// The layer of a known name, or -1.
int Find(std::string_view _Name);
const std::string& Name(int _Layer);
inline uint32_t Mask(int _Layer)
{
    return _Layer >= 0 && _Layer < c_MaxLayers ? 1u << _Layer : 0u;
}
uint32_t Mask(std::string_view _Name);

} // namespace Engine::Layers
