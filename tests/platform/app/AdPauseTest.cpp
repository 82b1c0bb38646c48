// A full-screen advert card pauses the app behind it, as a phone's advert service does.
#include "SceneFixture.h"

#include "platform/app/AdPause.h"
#include "platform/core/Sequence.h"
#include "platform/device/AdSdk.h"

#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Writes down the application messages and counts the physics steps.
struct Recorder : Component
{
    // Kept in order of arrival, since the test checks the sequence and not just the presence of
    // the messages.
    std::vector<std::string> m_Messages;
    int m_FixedSteps = 0;
    void OnApplicationPause(bool _Paused) override { m_Messages.push_back(_Paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool _Focused) override { m_Messages.push_back(_Focused ? "focus" : "blur"); }
    void FixedUpdate() override { ++m_FixedSteps; }
};

class AdPauseTest : public SceneTest
{
protected:
    Recorder* m_Recorder = nullptr;
    AdPause m_Pause;

    void SetUp() override
    {
        // The advert state is global, so it is cleared before and after each test.
        Ads::Reset();
        Ads::SetDurations(2.f, 3.f);
        m_Recorder = Create("Recorder")->AddComponent<Recorder>();
        // A frame of zero length lets the scene take up the new component without moving the
        // clock.
        Step(1, 0.f);
    }
    void TearDown() override { Ads::Reset(); }
    // One frame of the application: the SDK, the pause, the scene.
    void Frame(float _Dt = 0.1f)
    {
        // The order matters: Follow has to see a card in the frame it appears or goes, and has to
        // pause the scene before it steps. Stepping first would let game time advance by one frame
        // behind the card.
        Ads::Tick(_Dt);
        m_Pause.Follow(m_Scene);
        Step(1, _Dt);
    }
    void RunFor(float _Seconds)
    {
        // Adding a half rounds to the nearest frame count; plain truncation could lose a frame
        // when a quotient such as 1.8 / 0.1 falls just under 18.
        for (int i = 0; i < int(_Seconds / 0.1f + 0.5f); ++i)
            Frame();
    }
};
} // namespace

TEST_F(AdPauseTest, GameTimeStandsBehindACardWhileRealTimeRunsAndTheMessagesComeInAPhonesOrder)
{
    struct Case
    {
        const char* name;
        void (*show)();
        float upFor; // seconds the card stays up before it goes
        bool closed; // the player closes it (an interstitial waits for that)
    };
    const Case cases[] = {
        {"rewarded video", [] { Ads::ShowRewardedVideo("RVTest"); }, 2.f, false},
        {"interstitial", [] { Ads::ShowInterstitial("45s_Intersitial"); }, 4.f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases share one recorder, so the messages of the first must not be seen in the
        // second.
        m_Recorder->m_Messages.clear();
        RunFor(0.5f);
        c.show();
        // Read after the card is shown but before any frame runs, so even the first frame behind
        // it must add no game time.
        const double gameTime = Time::Now();
        const double realTime = Time::RealNow();
        const int steps = m_Recorder->m_FixedSteps;
        bool realWaitDone = false;
        // The flag is passed as a parameter rather than captured, because the lambda object is
        // gone when the statement ends while the coroutine still runs; its parameters live on in
        // the coroutine's frame.
        m_Recorder->StartSequence(
            [](bool& _Done) -> Sequence
            {
                co_await WaitRealSeconds(0.5f);
                _Done = true;
            }(realWaitDone));

        // Stops 0.2 s before the card's time is up, so it is still showing.
        RunFor(c.upFor - 0.2f);
        EXPECT_TRUE(Ads::GetCard().visible);
        EXPECT_EQ(m_Recorder->m_Messages, (std::vector<std::string>{"blur", "pause"}));
        EXPECT_DOUBLE_EQ(Time::Now(), gameTime);
        EXPECT_EQ(m_Recorder->m_FixedSteps, steps);
        EXPECT_NEAR(Time::RealNow() - realTime, c.upFor - 0.2f, 1e-4);
        EXPECT_TRUE(realWaitDone) << "real-time sequences (the screens' fades) run on";

        // The rewarded video is now at 2.1 s, past its 2 s, and goes by itself; the interstitial
        // has to be closed.
        RunFor(0.3f);
        if (c.closed)
            Ads::CloseCard();
        RunFor(0.5f);
        EXPECT_FALSE(Ads::GetCard().visible);
        EXPECT_EQ(m_Recorder->m_Messages, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
        // Of the 0.5 s just run, more than 0.3 s must reach the game; the margin leaves room for
        // the frames in which it resumes.
        EXPECT_GT(Time::Now(), gameTime + 0.3);
        EXPECT_GT(m_Recorder->m_FixedSteps, steps);
    }
}
