/*
 * Produces the game's random numbers from one shared state, so each draw shifts the results of all
 * later ones. The float and integer draws all go through NextBits.
 */
#include "platform/core/Random.h"

namespace Engine::Random
{
namespace
{
// xoshiro256** seeded through splitmix64.
uint64_t s_State[4];

uint64_t SplitMix(uint64_t& _X)
{
    uint64_t z = (_X += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t _X, int _K)
{
    return (_X << _K) | (_X >> (64 - _K));
}

struct AutoSeed
{
    // Without a call to Seed, the program repeats the same sequence on every run.
    AutoSeed() { Seed(1); }
} s_AutoSeed;
} // namespace

void Seed(uint64_t _Seed)
{
    for (uint64_t& word : s_State)
        word = SplitMix(_Seed);
}

uint64_t NextBits()
{
    uint64_t result = Rotl(s_State[1] * 5, 7) * 9;
    uint64_t t = s_State[1] << 17;
    s_State[2] ^= s_State[0];
    s_State[3] ^= s_State[1];
    s_State[1] ^= s_State[2];
    s_State[0] ^= s_State[3];
    s_State[2] ^= t;
    s_State[3] = Rotl(s_State[3], 45);
    return result;
}

float Value()
{
    // The top 24 bits fit a float exactly, so the result cannot round up to 1.
    return float(NextBits() >> 40) * (1.0f / 16777216.0f);
}

float Range(float _Min, float _Max)
{
    float v = _Min + (_Max - _Min) * Value();
    return v > _Max ? _Max : v;
}

int32_t Range(int32_t _Min, int32_t _MaxExclusive)
{
    if (_MaxExclusive <= _Min)
        return _Min;
    // Computed in 64 bits because the span of two int32 values can exceed int32. Range(-2, 3) has
    // span 5 and gives -2 to 2.
    uint64_t span = uint64_t(int64_t(_MaxExclusive) - _Min);
    return int32_t(_Min + int64_t(NextBits() % span));
}

} // namespace Engine::Random
