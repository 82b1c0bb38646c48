/*
 * Reads the system clock plus one process-wide offset, atomic so threads may share it.
 */
#include "platform/core/WallClock.h"

#include <atomic>

namespace Engine::WallClock
{

namespace
{
std::atomic<std::chrono::seconds::rep> s_Offset{0};
}

TimePoint Now()
{
    return std::chrono::system_clock::now() + std::chrono::seconds(s_Offset.load());
}

void SetOffset(std::chrono::seconds _Offset)
{
    // Replaces the former offset; shifts do not add up.
    s_Offset = _Offset.count();
}

} // namespace Engine::WallClock
