// PixelBudget: how many drawing-buffer pixels the browser's canvas gets per CSS pixel. Phones report
// up to three device pixels per CSS pixel, and a software renderer cannot fill 1170×2532 pixels at a
// playable rate; text and icons are distance fields drawn at the buffer's resolution, so they stay
// sharp at two. The ratio is the device's, at most c_MaxRatio. When frames stay slow it steps down
// (c_Steps, never below one pixel per CSS pixel, nor above the device's) and never steps back up, so
// it cannot swing between two sizes.
//
// Slow means most frames of a window (at least c_WindowSeconds and c_WindowFrames) came later than
// 1 / c_SlowFps: the median, so that a stall (a hidden page, a level loading) weighs as one frame, and
// on a 60 Hz screen it reads "most frames missed a refresh". The first frames after a start or a
// change of buffer size (c_SettleSeconds and c_SettleFrames: first draws, reallocated buffers) are
// not counted.
//
// Use: each frame Frame(seconds since the last frame), then BufferSize for the canvas; Restart when
// the buffer's size changed.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace Engine
{

class PixelBudget
{
public:
    static constexpr float c_MaxRatio = 2.f;
    static constexpr std::array<float, 2> c_Steps{1.5f, 1.f}; // the caps below c_MaxRatio, in order
    static constexpr float c_SlowFps = 40.f;
    static constexpr double c_WindowSeconds = 1.5;
    static constexpr size_t c_WindowFrames = 9;
    static constexpr double c_SettleSeconds = 0.5;
    static constexpr int c_SettleFrames = 3;

    // The drawing buffer for a canvas of _CssSize CSS pixels on a screen of _DeviceRatio device
    // pixels per CSS pixel: at least 1×1.
    glm::ivec2 BufferSize(glm::vec2 _CssSize, double _DeviceRatio) const;
    // Buffer pixels per CSS pixel at _DeviceRatio.
    float Ratio(double _DeviceRatio) const;

    // One frame, _Seconds after the previous one, drawn at _DeviceRatio; may lower the cap.
    void Frame(double _Seconds, double _DeviceRatio);
    void Restart();

    float GetCap() const { return m_Cap; }

private:
    float m_Cap = c_MaxRatio;
    int m_SettleFrames = 0;
    double m_SettleTime = 0.0;
    std::vector<double> m_Window; // the frame times counted so far
    double m_WindowTime = 0.0;
};

} // namespace Engine
