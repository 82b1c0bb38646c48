// The wall clock: the date and time now, for what the game measures across launches (offline
// production, reminders). Tests and tools shift it by an offset (--clock-offset) instead of waiting.
#pragma once

#include <chrono>

namespace Engine::WallClock
{

using TimePoint = std::chrono::system_clock::time_point;

TimePoint Now();
// Shifts every later Now() by _Offset (negative: a clock set back).
void SetOffset(std::chrono::seconds _Offset);

} // namespace Engine::WallClock
