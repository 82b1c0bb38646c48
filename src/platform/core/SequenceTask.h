// Internal: the scheduler's record of one running sequence (shared by Scene and Sequence).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

#include <coroutine>
#include <functional>

namespace Engine
{

struct SequenceTask
{
    enum class Wait
    {
        None,
        Frame,
        GameTime,
        RealTime,
        EndOfFrame,
        Until
    };

    uint64_t id = 0;
    Ref<Component> owner;
    Sequence::Handle root;
    std::coroutine_handle<> current; // innermost suspended sequence
    Wait wait = Wait::None;
    uint64_t frame = 0; // earliest frame to resume in
    double until = 0.0;
    std::function<bool()> condition;
    bool running = false;
    bool stopped = false;
    bool done = false;

    SequenceTask() = default;
    SequenceTask(const SequenceTask&) = delete;
    SequenceTask& operator=(const SequenceTask&) = delete;
    ~SequenceTask() { DestroyFrames(); }

    void DestroyFrames()
    {
        if (root)
            std::exchange(root, {}).destroy();
    }
};

} // namespace Engine
