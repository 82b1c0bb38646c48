#include "SceneFixture.h"

#include "platform/core/Curve.h"

#include <vector>

using namespace Engine;

namespace
{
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

struct Flag
{
    bool* destroyed;
    ~Flag() { *destroyed = true; }
};

Sequence Forever(bool* _Destroyed)
{
    Flag flag{_Destroyed};
    for (;;)
        co_await NextFrame();
}

class SequenceTest : public SceneTest
{
protected:
    Owner* m_Owner = nullptr;
    void SetUp() override
    {
        m_Owner = Create("owner")->AddComponent<Owner>();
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
    EXPECT_EQ(log[1].second, 2u);
    EXPECT_EQ(log[2].second, 7u);
    EXPECT_EQ(log[3].second, 7u);
}

TEST_F(SequenceTest, RealTimeIgnoresTheTimeScale)
{
    Time::SetScale(0.f);
    bool game = false, real = false;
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
    SequenceHandle h = m_Owner->StartSequence(Tween(0.f, [&](float _T) { value = _T; }));
    EXPECT_EQ(value, 1.f);
    EXPECT_FALSE(m_Owner->IsRunning(h));
}

TEST_F(SequenceTest, StoppingDisablingOrDestroyingTheOwnerEndsIt)
{
    bool stopped = false, disabled = false, destroyed = false;
    SequenceHandle h = m_Owner->StartSequence(Forever(&stopped));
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

TEST_F(SequenceTest, SequenceMayAwaitAnotherAndStopItself)
{
    std::vector<int> order;
    SequenceHandle self;
    self = m_Owner->StartSequence(
        [](std::vector<int>& _Order, Owner* _Owner, SequenceHandle& _Self) -> Sequence
        {
            _Order.push_back(1);
            co_await [](std::vector<int>& _O) -> Sequence
            {
                _O.push_back(2);
                co_await NextFrame();
                _O.push_back(3);
            }(_Order);
            _Order.push_back(4);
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
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.f);
}
