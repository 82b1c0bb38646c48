/*
 * Drives coroutine sequences through the frames of a test scene and checks when each wait resumes,
 * when a sequence ends and what happens to its locals, then checks a few curve values. A test
 * starts a coroutine with StartSequence on m_Owner, where it runs at once up to its first wait;
 * each Step then runs frames that resume it. Coroutines report through references and pointers to
 * the test's own variables, so those must outlive the sequence. The end of a sequence is seen
 * through a local whose destructor writes a bool.
 */
#include "SceneFixture.h"

#include "platform/core/Curve.h"

#include <functional>
#include <utility>
#include <vector>

using namespace Engine;

namespace
{
// Adds nothing to Component: starting, stopping and querying sequences all come from the base
// class.
class Owner : public Component
{
};

Sequence Script(std::vector<std::pair<std::string, uint64_t>>& _Log, float _Seconds)
{
    _Log.push_back({"begin", Time::FrameCount()});
    co_await NextFrame();
    _Log.push_back({"next", Time::FrameCount()});
    co_await WaitSeconds(_Seconds);
    _Log.push_back({"waited", Time::FrameCount()});
    co_await WaitEndOfFrame();
    _Log.push_back({"end", Time::FrameCount()});
}

// Sets the bool when it is destroyed. As a local of a coroutine it shows the moment the
// coroutine's frame is freed, so the bool must live longer than the sequence.
struct Flag
{
    bool* destroyed;
    ~Flag() { *destroyed = true; }
};

// Has no end of its own, so the bool can turn true only when something outside ends the sequence
// and destroys its frame.
Sequence Forever(bool* _Destroyed)
{
    Flag flag{_Destroyed};
    for (;;)
        co_await NextFrame();
}

// Runs _Then once in its next Update.
class Trigger : public Component
{
public:
    std::function<void()> m_Then;
    void Update() override
    {
        // The callback is moved out before the call, so m_Then is already empty while it runs and
        // later Updates skip it.
        if (m_Then)
            std::exchange(m_Then, {})();
    }
};

class SequenceTest : public SceneTest
{
protected:
    Owner* m_Owner = nullptr;
    void SetUp() override
    {
        m_Owner = Create("owner")->AddComponent<Owner>();
        // One frame runs before every test body. The tests count on it: a sequence then starts in
        // frame 1 with a frame time of 0.02 s already set.
        Step(1, 0.02f);
    }
};
} // namespace

TEST_F(SequenceTest, WaitsResumeInTheRightFrames)
{
    std::vector<std::pair<std::string, uint64_t>> log;
    m_Owner->StartSequence(Script(log, 0.1f)); // 0.1 s at 0.02 s per frame: five frames
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].second, 1u); // runs at once up to its first wait
    Step(10, 0.02f);
    ASSERT_EQ(log.size(), 4u);
    // Started in frame 1, NextFrame resumes in frame 2. Five frames of 0.02 s make up the 0.1 s,
    // so the wait ends in frame 7, and the end of that same frame gives the last entry.
    EXPECT_EQ(log[1].second, 2u);
    EXPECT_EQ(log[2].second, 7u);
    EXPECT_EQ(log[3].second, 7u);
}

TEST_F(SequenceTest, RealTimeIgnoresTheTimeScale)
{
    // With the scale at zero no game time passes, while ten steps still add up to 0.2 s of real
    // time, twice what both sequences wait for.
    Time::SetScale(0.f);
    bool game = false, real = false;
    // The bool is passed as a parameter, not captured. Parameters are kept in the coroutine's
    // frame, but the lambda object dies at the end of this statement, and captures would dangle
    // after the first wait.
    m_Owner->StartSequence(
        [](bool& _Done) -> Sequence
        {
            co_await WaitSeconds(0.1f);
            _Done = true;
        }(game));
    m_Owner->StartSequence(
        [](bool& _Done) -> Sequence
        {
            co_await WaitRealSeconds(0.1f);
            _Done = true;
        }(real));
    Step(10, 0.02f);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
}

TEST_F(SequenceTest, TweenSetsTheExactEndValueOnTheFirstFrameAtOrPastOne)
{
    std::vector<float> values;
    m_Owner->StartSequence(Tween(0.05f, [&](float _T) { values.push_back(_T); }));
    // Five frames are more than the tween needs, so the count of three also shows that nothing is
    // called after the end value.
    Step(5, 0.02f);
    // 0.4 at start (the starting frame's time), 0.8, then 1.2 clamps to exactly 1.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 0.4f, 1e-5f);
    EXPECT_NEAR(values[1], 0.8f, 1e-5f);
    EXPECT_EQ(values[2], 1.f);
}

TEST_F(SequenceTest, ZeroDurationAppliesTheEndAtOnce)
{
    float value = -1.f;
    // No Step follows: the callback has received 1 and the sequence is over by the time
    // StartSequence returns.
    SequenceHandle h = m_Owner->StartSequence(Tween(0.f, [&](float _T) { value = _T; }));
    EXPECT_EQ(value, 1.f);
    EXPECT_FALSE(m_Owner->IsRunning(h));
}

TEST_F(SequenceTest, StoppingDisablingOrDestroyingTheOwnerEndsIt)
{
    bool stopped = false, disabled = false, destroyed = false;
    SequenceHandle h = m_Owner->StartSequence(Forever(&stopped));
    // The flag is read without a Step in between, so stopping has to free the coroutine's frame
    // before it returns. Disabling below is held to the same.
    m_Owner->StopSequence(h);
    EXPECT_TRUE(stopped);

    m_Owner->StartSequence(Forever(&disabled));
    m_Owner->SetEnabled(false);
    EXPECT_TRUE(disabled);

    m_Owner->SetEnabled(true);
    m_Owner->StartSequence(Forever(&destroyed));
    Step();
    m_Scene.Destroy(m_Owner->GetGameObject());
    Step();
    EXPECT_TRUE(destroyed);
}

TEST_F(SequenceTest, DestroyedInAnotherUpdateTheOwnerDoesNotResumeThatFrame)
{
    struct Case
    {
        const char* m_Name;
        // Every way of destroying has to end the sequence, whether it hits the component itself,
        // its object or a parent further up.
        std::function<void(Scene&, Owner*)> m_Destroy;
    };
    const Case cases[] = {
        {"its object", [](Scene& _S, Owner* _O) { _S.Destroy(_O->GetGameObject()); }},
        {"an ancestor", [](Scene& _S, Owner* _O) { _S.Destroy(_O->GetGameObject()->GetParent()); }},
        {"the component alone", [](Scene& _S, Owner* _O) { _S.Destroy(_O); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Held by a Ref because the ancestor case destroys the parent before the cleanup at the
        // end of the loop asks for it again.
        Ref<GameObject> parent(Create("parent"));
        auto* owner = Create("owner", parent.Get())->AddComponent<Owner>();
        auto* trigger = Create("trigger")->AddComponent<Trigger>();
        int resumes = 0;
        bool ended = false;
        owner->StartSequence(
            [](int& _Resumes, bool* _Ended) -> Sequence
            {
                Flag flag{_Ended};
                for (;;)
                {
                    co_await NextFrame();
                    ++_Resumes;
                }
            }(resumes, &ended));
        Step();
        ASSERT_EQ(resumes, 1);
        trigger->m_Then = [&]
        {
            c.m_Destroy(m_Scene, owner);
            // Checked inside the Update that destroys, so the locals must be gone when Destroy
            // returns and not just by the end of the frame.
            EXPECT_TRUE(ended) << "its locals outlived Destroy";
        };
        Step();
        EXPECT_EQ(resumes, 1);
        m_Scene.Destroy(parent.Get());
        m_Scene.Destroy(trigger->GetGameObject());
        Step();
    }
}

TEST_F(SequenceTest, EndingASequenceMayStartAnother)
{
    // The first sequence's locals start one on another component when they are destroyed.
    struct StartOnEnd
    {
        Owner* m_Other;
        bool* m_Ended;
        // Runs while the owner is still ending its sequences, so StartSequence is entered in the
        // middle of that work.
        ~StartOnEnd() { m_Other->StartSequence(Forever(m_Ended)); }
    };
    Owner* other = Create("other")->AddComponent<Owner>();
    bool next = false, started = false;
    m_Owner->StartSequence(
        [](Owner* _Other, bool* _Ended) -> Sequence
        {
            StartOnEnd end{_Other, _Ended};
            for (;;)
                co_await NextFrame();
        }(other, &started));
    m_Owner->StartSequence(Forever(&next));
    // Ends both sequences of m_Owner. The first starts a new one on the other component as it
    // goes, and the second must still be ended after that.
    m_Owner->SetEnabled(false);
    EXPECT_TRUE(next);
    EXPECT_FALSE(started) << "the sequence started on the other component runs";
    other->StopAllSequences();
    EXPECT_TRUE(started);
}

TEST_F(SequenceTest, SequenceMayAwaitAnotherAndStopItself)
{
    std::vector<int> order;
    // Assigned only once StartSequence returns, after 1 and 2 are logged. The coroutine holds it
    // by reference and reads it a frame later, when it is set.
    SequenceHandle self;
    self = m_Owner->StartSequence(
        [](std::vector<int>& _Order, Owner* _Owner, SequenceHandle& _Self) -> Sequence
        {
            _Order.push_back(1);
            // The inner sequence starts at once and the outer one goes on only when it has
            // finished, which puts 3 before 4.
            co_await [](std::vector<int>& _O) -> Sequence
            {
                _O.push_back(2);
                co_await NextFrame();
                _O.push_back(3);
            }(_Order);
            _Order.push_back(4);
            // Stopping itself does not cut the body short here: it runs on to its next wait and is
            // never resumed from there, so 5 stays out of the list.
            _Owner->StopSequence(_Self);
            co_await NextFrame();
            _Order.push_back(5);
        }(order, m_Owner, self));
    Step(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(CurveTest, EvaluatesHermiteSegmentsAndClamps)
{
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 10);
    EXPECT_NEAR(linear.Evaluate(0.25f), 2.5f, 1e-4f);
    EXPECT_EQ(linear.Evaluate(-1.f), 0.f);
    EXPECT_EQ(linear.Evaluate(2.f), 10.f);
    // A Hermite segment with flat ends follows 3t² - 2t³, which gives 0.5 at 0.5 but only 0.028 at
    // 0.1, below the straight line.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.f);
}
