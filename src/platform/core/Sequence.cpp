/*
 * Suspends and resumes timed sequences for the scheduler. Each wait writes its resume condition
 * into the caller's SequenceTask, which all nested sequences share through their promises.
 * Awaiting a Sequence moves the task's current handle down to the child, and the end of the child
 * moves it back up.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SequenceTask.h"
#include "platform/core/Time.h"

#include <exception>

namespace Engine
{

std::coroutine_handle<>
Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> _Self) noexcept
{
    std::coroutine_handle<> next = _Self.promise().continuation;
    if (next)
    {
        // The caller becomes current before it runs again, so the task no longer points at the
        // finished child. A root has no continuation and hands control back to whoever resumed it.
        _Self.promise().task->current = next;
        return next;
    }
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception()
{
    Log::Error("A timed sequence ended with an exception");
    std::terminate();
}

Sequence& Sequence::operator=(Sequence&& _Other) noexcept
{
    if (this != &_Other)
    {
        if (m_Handle)
            m_Handle.destroy();
        m_Handle = std::exchange(_Other.m_Handle, {});
    }
    return *this;
}

Sequence::~Sequence()
{
    if (m_Handle)
        m_Handle.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle _Caller) noexcept
{
    promise_type& child = m_Handle.promise();
    child.task = _Caller.promise().task;
    child.continuation = _Caller;
    // The child was created suspended; returning its handle starts it at once, without a trip
    // through the scheduler.
    child.task->current = m_Handle;
    return m_Handle;
}

namespace
{
SequenceTask& Suspend(Sequence::Handle _Caller, SequenceTask::Wait _Wait)
{
    SequenceTask& task = *_Caller.promise().task;
    task.current = _Caller;
    task.wait = _Wait;
    // The earliest resume is the next frame, even when the wait's other condition already holds.
    task.frame = Time::FrameCount() + 1;
    return task;
}
} // namespace

void NextFrame::await_suspend(Sequence::Handle _Caller) const noexcept
{
    Suspend(_Caller, SequenceTask::Wait::Frame);
}

void WaitSeconds::await_suspend(Sequence::Handle _Caller) const noexcept
{
    bool real = kind == TimeKind::Real;
    SequenceTask& task = Suspend(_Caller, real ? SequenceTask::Wait::RealTime : SequenceTask::Wait::GameTime);
    task.until = (real ? Time::RealNow() : Time::Now()) + double(seconds);
}

void WaitEndOfFrame::await_suspend(Sequence::Handle _Caller) const noexcept
{
    SequenceTask& task = Suspend(_Caller, SequenceTask::Wait::EndOfFrame);
    // Replaces the next-frame limit from Suspend, so the wait can end in the frame that began it.
    task.frame = Time::FrameCount();
}

void WaitUntil::await_suspend(Sequence::Handle _Caller) const noexcept
{
    SequenceTask& task = Suspend(_Caller, SequenceTask::Wait::Until);
    task.condition = condition;
}

Sequence Tween(float _Duration, std::function<void(float)> _Apply, TimeKind _Kind)
{
    // Written as a negation so that a NaN duration also ends here.
    if (!(_Duration > 0.f))
    {
        _Apply(1.f);
        co_return;
    }
    float t = 0.f;
    for (;;)
    {
        // Time is added before the first apply, so 0 itself is normally not applied: with a
        // duration of 1 and frames of 0.25 the calls get 0.25, 0.5, 0.75 and 1.
        t += (_Kind == TimeKind::Real ? Time::RealDelta() : Time::Delta()) / _Duration;
        if (t >= 1.f)
        {
            _Apply(1.f);
            co_return;
        }
        _Apply(t);
        co_await NextFrame();
    }
}

} // namespace Engine
