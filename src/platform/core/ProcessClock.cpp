#include "platform/core/ProcessClock.h"

#ifdef __EMSCRIPTEN__
#include <chrono>
#else
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>
#endif

namespace Engine::ProcessClock
{

#ifdef __EMSCRIPTEN__
namespace
{
const std::chrono::steady_clock::time_point s_Loaded = std::chrono::steady_clock::now();
}

double MillisecondsSinceStart()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s_Loaded).count();
}
#else
namespace
{
// The start in clock ticks since boot: field 22 of /proc/self/stat, counted after the command name,
// which is in brackets and may hold spaces. -1 when it cannot be read.
double StartTicks()
{
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1.;
    size_t at = close + 2; // field 3 starts here
    for (int field = 3; field < 22 && at != std::string::npos; ++field)
        at = stat.find(' ', at) + 1;
    return at == 0 || at >= stat.size() ? -1. : std::stod(stat.substr(at, stat.find(' ', at) - at));
}
} // namespace

double MillisecondsSinceStart()
{
    static const double start = StartTicks() * 1000. / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return start < 0. ? 0. : double(now.tv_sec) * 1000. + double(now.tv_nsec) / 1e6 - start;
}
#endif

} // namespace Engine::ProcessClock
