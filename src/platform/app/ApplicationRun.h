// ApplicationRun: one run of the game, driven a frame at a time. The desktop loop (RunApplication)
// and the browser's frame callback both step it, so a frame is the same code on every platform.
#pragma once

#include "platform/app/CommandLine.h"
#include "platform/app/InputScript.h"

#include <memory>

namespace Engine
{

enum class FramePacing
{
    Sleep,  // the loop sleeps out the rest of the frame budget (desktop)
    Caller, // whoever calls Frame paces it (the browser's animation frames)
};

class ApplicationRun
{
public:
    // Sets up folders, window, renderer and audio and loads the first scene. When that fails,
    // Frame returns false at once and Finish returns the exit status.
    ApplicationRun(const CommandLine& _Options, FramePacing _Pacing);
    ~ApplicationRun();
    ApplicationRun(const ApplicationRun&) = delete;
    ApplicationRun& operator=(const ApplicationRun&) = delete;

    // Runs one frame; false once the run is over (frame limit, quit request, closed window, error).
    bool Frame();
    // Hands the window's pending pause, focus and quit events to the scene now, between frames
    // (for moments when no frame will come soon, such as a page being hidden).
    // Returns false once the run is over (the window asked to close, a quit request, an error).
    bool DeliverWindowEvents();
    // Queues input for the coming frames, as an input script line would (runs with --control); the
    // player inside the program, if any, stops: the caller plays from now on.
    void QueueInput(ScriptEvent _Event);
    // Returns once the GPU has carried out every frame drawn so far (benchmarks time finished frames).
    void WaitForGpu();
    // Runs the quit handlers (the saves are stored) and returns the exit status. Call once.
    int Finish();

private:
    struct State;
    std::unique_ptr<State> m_State;
};

} // namespace Engine
