// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Grow(float _Duration) {
//       co_await WaitSeconds(0.5f);
//       co_await Tween(_Duration, [this](float _T) { SetRadius(m_Curve.Evaluate(_T)); });
//   }
//   StartSequence(Grow(1.f));
//
// A sequence runs at once up to its first wait. It resumes in the frame's sequence phase (after
// Update) or, for WaitEndOfFrame, after rendering. Stopping it, disabling or destroying its owner
// ends it (its locals are destroyed). A sequence may co_await another Sequence, which runs inline.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Engine
{

class Component;
struct SequenceTask;

enum class TimeKind
{
    Game, // scaled game time
    Real  // real time, unaffected by the time scale (screen fades)
};

class [[nodiscard]] Sequence
{
public:
    struct promise_type
    {
        SequenceTask* task = nullptr;
        std::coroutine_handle<> continuation; // the sequence awaiting this one

        Sequence get_return_object()
        {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> _Self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle _Handle) : m_Handle(_Handle) {}
    Sequence(Sequence&& _Other) noexcept : m_Handle(std::exchange(_Other.m_Handle, {})) {}
    Sequence& operator=(Sequence&& _Other) noexcept;
    ~Sequence();

    // Awaiting a sequence runs it inline and resumes the caller when it ends.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(Handle _Caller) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(m_Handle, {}); }

private:
    Handle m_Handle;
};

// Identifies a started sequence; absent once it ended or was stopped.
struct SequenceHandle
{
    uint64_t id = 0;
    bool IsNull() const { return id == 0; }
    friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

// --- Awaitables -----------------------------------------------------------------------------

struct WaitBase
{
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// Resumes in the next frame's sequence phase.
struct NextFrame : WaitBase
{
    void await_suspend(Sequence::Handle _Caller) const noexcept;
};

// Resumes in the first frame whose game (or real) time reaches now + _Seconds.
struct WaitSeconds : WaitBase
{
    explicit WaitSeconds(float _Seconds, TimeKind _Kind = TimeKind::Game) : seconds(_Seconds), kind(_Kind) {}
    void await_suspend(Sequence::Handle _Caller) const noexcept;
    float seconds;
    TimeKind kind;
};

inline WaitSeconds WaitRealSeconds(float _Seconds)
{
    return WaitSeconds(_Seconds, TimeKind::Real);
}

// Resumes after the frame was rendered.
struct WaitEndOfFrame : WaitBase
{
    void await_suspend(Sequence::Handle _Caller) const noexcept;
};

// Resumes in the first sequence phase where _Condition() holds (checked once a frame).
struct WaitUntil : WaitBase
{
    explicit WaitUntil(std::function<bool()> _Condition) : condition(std::move(_Condition)) {}
    void await_suspend(Sequence::Handle _Caller) const noexcept;
    std::function<bool()> condition;
};

// The timed loop every animation uses: t starts at 0 and grows each frame by the frame time ÷
// _Duration; _Apply(t) is called each frame, and the first frame that finds t ≥ 1 calls _Apply(1)
// exactly and ends. A duration of 0 or less applies 1 at once.
Sequence Tween(float _Duration, std::function<void(float)> _Apply, TimeKind _Kind = TimeKind::Game);

} // namespace Engine
