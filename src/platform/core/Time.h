// Time of the running scene: game time (scaled), real time, frame time, time scale, frame count,
// the fixed physics step and the target frame rate. During FixedUpdate, Delta() is the fixed step.
#pragma once

#include <cstdint>

namespace Engine::Time
{

constexpr float c_FixedDelta = 0.02f;

double Now();      // game seconds since the scene started running
float Delta();     // game seconds of this frame (scaled)
double RealNow();  // real seconds since start (headless: the sum of fixed frame times)
float RealDelta(); // real seconds of this frame
float Scale();
void SetScale(float _Scale);
uint64_t FrameCount();
inline float FixedDelta()
{
    return c_FixedDelta;
}
int TargetFrameRate();
void SetTargetFrameRate(int _FramesPerSecond);

} // namespace Engine::Time
