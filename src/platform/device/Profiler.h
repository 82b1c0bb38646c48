// The profiler: while it records, every rendered frame of the current scene adds one line to a
// log file — the frame number, the engine's real frame time and the wall-clock time since the
// previous recorded frame, both in milliseconds. Lines wait in memory up to a cap and are written out
// when the cap is reached and when the recording stops; the last line sums the recording up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace Engine::Profiler
{

// The application's temporary cache folder: "Cache" in the data folder.
std::filesystem::path TemporaryCacheFolder();

// Starts recording to _File (created with its folder, replaced if present), keeping at most
// _MaxUsedMemory bytes of lines in memory. A recording already running is stopped first. False
// (logged) when the file cannot be written.
bool Start(const std::filesystem::path& _File, size_t _MaxUsedMemory);
// Writes what is left and the summary, and closes the file. Nothing when not recording.
void Stop();
bool IsRecording();

// One frame (the render hook calls it; tests may call it directly).
void RecordFrame(uint64_t _Frame, float _FrameSeconds, float _WallSeconds);

struct Summary
{
    uint64_t m_Frames = 0;
    double m_MeanMs = 0.0;
    double m_MaxMs = 0.0;
};
// The running recording's figures so far, or the last one's after Stop.
Summary GetSummary();

} // namespace Engine::Profiler
