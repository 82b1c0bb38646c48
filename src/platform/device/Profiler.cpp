/*
 * Collects per-frame timings as text lines in memory and writes them to a file in batches. Start
 * opens the file and hooks the current scene's render event; each render then reaches RecordFrame,
 * which adds a line and updates the summary. Stop appends the totals and keeps the summary for
 * GetSummary. The shared optional recording decides whether the profiler is on.
 */
#include "platform/device/Profiler.h"

#include "platform/app/AppConfig.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace Engine::Profiler
{
namespace
{
using Clock = std::chrono::steady_clock;

struct Recording
{
    std::filesystem::path file;
    std::ofstream out;
    size_t cap = 0;
    std::string pending; // lines not yet written
    Summary summary;
    double totalMs = 0.0;
    // Empty until the first hooked frame, which has no earlier one to measure from.
    std::optional<Clock::time_point> lastFrame;
    Subscription renderHook;

    void Flush()
    {
        out << pending;
        out.flush();
        pending.clear();
    }
};

struct State
{
    std::optional<Recording> recording;
    Summary last;

    // A recording still running when the game ends is written out.
    ~State()
    {
        if (recording)
            recording->Flush();
    }
};

State& S()
{
    static State state;
    return state;
}

std::string FormatMs(double _Ms)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", _Ms);
    return text;
}
} // namespace

// Only builds the path; Start creates the folder when a profile goes there.
std::filesystem::path TemporaryCacheFolder()
{
    return GetAppConfig().dataFolder / "Cache";
}

bool Start(const std::filesystem::path& _File, size_t _MaxUsedMemory)
{
    Stop();
    std::error_code error;
    // A failure here is not final: opening the file decides, and the folder's error is added to
    // that message.
    if (_File.has_parent_path())
        std::filesystem::create_directories(_File.parent_path(), error);
    Recording& r = S().recording.emplace();
    r.file = _File;
    r.out.open(_File, std::ios::binary | std::ios::trunc);
    if (!r.out)
    {
        Log::Error("[Profiler] Cannot write the profile " + _File.string() +
                   (error ? " (" + error.message() + ")" : std::string()));
        S().recording.reset();
        return false;
    }
    r.cap = _MaxUsedMemory;
    r.out << "# frame real_ms wall_ms\n";
    // Without a current scene the recording still starts, but only direct RecordFrame calls add
    // lines.
    if (Scene::HasCurrent())
        r.renderHook = Scene::Current().onRender.Subscribe(
            []
            {
                // Dereferenced unchecked, so the hook must not outlive the recording that holds
                // it.
                Recording& rec = *S().recording;
                Clock::time_point now = Clock::now();
                float wall = rec.lastFrame ? std::chrono::duration<float>(now - *rec.lastFrame).count() : 0.f;
                rec.lastFrame = now;
                RecordFrame(Time::FrameCount(), Time::RealDelta(), wall);
            });
    Log::Info("[Profiler] Recording to " + _File.string());
    return true;
}

void Stop()
{
    State& s = S();
    if (!s.recording)
        return;
    Recording& r = *s.recording;
    // The totals line may exceed the cap, since it is flushed at once.
    r.pending += "# frames " + std::to_string(r.summary.m_Frames) + ", mean " + FormatMs(r.summary.m_MeanMs) +
                 " ms, max " + FormatMs(r.summary.m_MaxMs) + " ms\n";
    r.Flush();
    Log::Info("[Profiler] Stopped after " + std::to_string(r.summary.m_Frames) +
              " frames: " + r.file.string());
    // Copied before the reset, which destroys the recording that r refers to.
    s.last = r.summary;
    s.recording.reset();
}

bool IsRecording()
{
    return S().recording.has_value();
}

void RecordFrame(uint64_t _Frame, float _FrameSeconds, float _WallSeconds)
{
    if (!S().recording)
        return;
    Recording& r = *S().recording;
    double ms = double(_FrameSeconds) * 1000.0;
    std::string line =
        std::to_string(_Frame) + " " + FormatMs(ms) + " " + FormatMs(_WallSeconds * 1000.0) + "\n";
    // Flushes before adding, so pending passes the cap only when a single line is longer than it.
    // With a cap of 100, 90 bytes waiting and a 20-byte line, the 90 are written and 20 remain.
    if (r.pending.size() + line.size() > r.cap)
        r.Flush();
    r.pending += line;
    Summary& sum = r.summary;
    ++sum.m_Frames;
    r.totalMs += ms;
    // Mean and maximum use the engine's frame time, not the wall time: frames of 10 and 20 ms give
    // 30 / 2 = 15.
    sum.m_MeanMs = r.totalMs / double(sum.m_Frames);
    sum.m_MaxMs = std::max(sum.m_MaxMs, ms);
}

Summary GetSummary()
{
    return S().recording ? S().recording->summary : S().last;
}

} // namespace Engine::Profiler
