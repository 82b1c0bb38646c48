// The one random generator of the game: seeded once, uniform draws, same sequence on every platform.
#pragma once

#include <cstdint>

namespace Engine::Random
{

void Seed(uint64_t _Seed);
// Uniform in [0, 1).
float Value();
// Uniform float in [_Min, _Max].
float Range(float _Min, float _Max);
// Uniform integer in [_Min, _MaxExclusive); _Min when the range is empty.
int32_t Range(int32_t _Min, int32_t _MaxExclusive);
uint64_t NextBits();

} // namespace Engine::Random
