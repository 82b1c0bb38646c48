// InputDriver: a player inside the program (a self-playing mode). Once a frame, before the input is
// applied, the run asks it what to press; its events take the input script's path, the same a finger
// or a --control command takes, so it plays only as a person could. A --control input command takes
// over from it for good (Stop).
#pragma once

#include "platform/app/InputScript.h"

#include <vector>

namespace Engine
{

class InputDriver
{
public:
    virtual ~InputDriver() = default;

    // The input due this frame, in order.
    virtual std::vector<ScriptEvent> NextInput() = 0;
    // Someone else plays from now on: no more input.
    virtual void Stop() = 0;
    // Non-zero once the driver gave up (it logged why): the run ends with this exit status.
    virtual int GetExitStatus() const = 0;
};

} // namespace Engine
