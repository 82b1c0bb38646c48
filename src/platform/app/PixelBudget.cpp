/*
 * Adjusts the drawing resolution to the measured frame times. Frame drops the first times after a
 * restart, gathers the next into a window and, when their median is slow, lowers m_Cap, which
 * Ratio and through it BufferSize read.
 */
#include "platform/app/PixelBudget.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

float PixelBudget::Ratio(double _DeviceRatio) const
{
    return std::min(float(std::max(_DeviceRatio, 1.0)), m_Cap);
}

glm::ivec2 PixelBudget::BufferSize(glm::vec2 _CssSize, double _DeviceRatio) const
{
    const float ratio = Ratio(_DeviceRatio);
    return {std::max(1, int(std::lround(_CssSize.x * ratio))),
            std::max(1, int(std::lround(_CssSize.y * ratio)))};
}

void PixelBudget::Frame(double _Seconds, double _DeviceRatio)
{
    _Seconds = std::max(_Seconds, 0.0);
    // Both limits must be met: at 60 frames a second the half second decides, at 4 the three
    // frames do.
    if (m_SettleFrames < c_SettleFrames || m_SettleTime < c_SettleSeconds)
    {
        ++m_SettleFrames;
        m_SettleTime += _Seconds;
        return;
    }
    m_Window.push_back(_Seconds);
    m_WindowTime += _Seconds;
    if (m_Window.size() < c_WindowFrames || m_WindowTime < c_WindowSeconds)
        return;
    // With 9 times this is the fifth smallest, so five must exceed 0.025 s. nth_element reorders
    // the window, which is emptied right after.
    auto median = m_Window.begin() + m_Window.size() / 2;
    std::nth_element(m_Window.begin(), median, m_Window.end());
    const bool slow = *median > 1.0 / c_SlowFps;
    m_Window.clear();
    m_WindowTime = 0.0;
    if (!slow)
        return;
    // The next step below what is drawn now: a 1.25× screen goes to 1×, not to a cap of 1.5×.
    const float drawn = Ratio(_DeviceRatio);
    for (float step : c_Steps)
        if (step < drawn)
        {
            m_Cap = step;
            Restart();
            return;
        }
}

void PixelBudget::Restart()
{
    m_SettleFrames = 0;
    m_SettleTime = 0.0;
    m_Window.clear();
    m_WindowTime = 0.0;
}

} // namespace Engine
