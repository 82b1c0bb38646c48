/*
 * Checks how AdManager schedules interstitials, answers rewarded-video requests and reports the
 * outcome of adverts, using the scriptable Ads service. The fixture resets that service and builds
 * a manager with known delays, then Run moves the advert clock and the scene forward together in
 * tenths of a second. Tests set video lengths or readiness first, make requests, run time on, and
 * read callbacks, records or the remaining delay. Ads and Analytics are reached through static
 * calls, so their state is shared between tests and has to be reset.
 */
#include "SceneFixture.h"

#include "bonus/AdManager.h"
#include "platform/core/Log.h"
#include "platform/device/Analytics.h"
#include "services/TrackerManager.h"

using namespace Engine;

// A bare component that stands as the owner of a request, so a test can destroy it while the video
// plays.
class Requester : public Component
{
};

// What one requester of rewarded videos was told.
struct Answers
{
    int rewarded = 0, failed = 0;
    bool operator==(const Answers&) const = default;
    friend std::ostream& operator<<(std::ostream& _Out, const Answers& _A)
    {
        return _Out << _A.rewarded << " rewarded, " << _A.failed << " failed";
    }
};

class AdTest : public SceneTest
{
protected:
    AdManager* m_Ads = nullptr;
    void SetUp() override
    {
        Ads::Reset();
        // The delays are set before the batch closes and the first step runs, as the timing tests
        // count from exactly 60 s and 45 s.
        m_Scene.BeginBatch();
        m_Ads = Create("AdManager")->AddComponent<AdManager>();
        m_Ads->m_StartFSDelay = 60.f;
        m_Ads->m_FSDelay = 45.f;
        m_Scene.EndBatch();
        // A step of zero length runs a frame without using up any of the start delay.
        Step(1, 0.f);
    }
    void Run(float _Seconds)
    {
        // Adding 0.5 rounds to the nearest count of steps: 59.9 s must give 599, even if the float
        // division lands just below it.
        for (int i = 0; i < int(_Seconds / 0.1f + 0.5f); ++i)
        {
            Ads::Tick(0.1f);
            Step(1, 0.1f);
        }
    }
    int Interstitials() const
    {
        return int(
            std::count(Ads::Records().begin(), Ads::Records().end(), "ShowInterstitial 45s_Intersitial"));
    }
};

TEST_F(AdTest, BannerLoadsThenShows)
{
    Log::Capture log;
    Run(1.f);
    EXPECT_TRUE(Ads::IsBannerShown());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnBannerAdLoadedEvent BANNER / BOTTOM / Banner"));
}

TEST_F(AdTest, InterstitialsFollowTheStartDelayThenTheInterval)
{
    Ads::SetDurations(5.f, 0.f);
    Run(59.9f);
    EXPECT_EQ(Interstitials(), 0);
    Run(0.2f);
    EXPECT_EQ(Interstitials(), 1);
    // This reaches 104.9 s and the next run 105.2 s, so the second interstitial is expected 45 s
    // after the first one at about 60 s.
    Run(44.8f);
    EXPECT_EQ(Interstitials(), 1);
    Run(0.3f);
    EXPECT_EQ(Interstitials(), 2);
}

TEST_F(AdTest, RewardedVideoPushesTheNextInterstitialBack)
{
    Ads::SetRewardedReady(false); // no video card: only the timing matters here
    Run(50.f);                    // 10 s before the first interstitial
    m_Ads->ShowRV(
        "RVTest", [] {}, [] {});
    // Ten seconds were left, and the request raises them to the full 45 s interval. It works as a
    // minimum, so the 50 s set next stay as they are.
    EXPECT_FLOAT_EQ(m_Ads->m_RemainingTimeBeforeFS, 45.f);
    m_Ads->m_RemainingTimeBeforeFS = 50.f; // already at least a full interval: unchanged
    m_Ads->ShowRV(
        "RVTest", [] {}, [] {});
    EXPECT_FLOAT_EQ(m_Ads->m_RemainingTimeBeforeFS, 50.f);
}

TEST_F(AdTest, RewardAtTheEndFailureWhenClosedEarlyOrNotReady)
{
    Ads::SetDurations(2.f, 1.f);
    int rewarded = 0, failed = 0;
    m_Ads->ShowRV(
        "RVCurrencyPack", [&] { ++rewarded; }, [&] { ++failed; });
    EXPECT_TRUE(Ads::GetCard().visible);
    Run(2.1f);
    EXPECT_EQ(rewarded, 1);
    EXPECT_FALSE(Ads::GetCard().visible);

    m_Ads->ShowRV(
        "RVCurrencyPack", [&] { ++rewarded; }, [&] { ++failed; });
    Run(0.5f);
    // Closed 0.5 s into a 2 s video, so the request fails and the earlier reward count stays at
    // one.
    Ads::CloseCard();
    EXPECT_EQ(failed, 1);

    Ads::SetRewardedReady(false);
    m_Ads->ShowRV(
        "RVUpgrade_Speed", [&] { ++rewarded; }, [&] { ++failed; });
    Run(0.1f);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(rewarded, 1);
}

// The SDK's answers carry no requester: the second of two requests in a row must not hear the
// first one's failure or get the first one's reward.
TEST_F(AdTest, EachRequesterIsAnsweredOnceAndTheRewardGoesToTheOneWhoseVideoWasWatched)
{
    Ads::SetDurations(1.f, 1.f);
    auto request = [&](const std::string& _Name, Answers& _Answers)
    {
        m_Ads->ShowRV(
            _Name, [&_Answers] { ++_Answers.rewarded; }, [&_Answers] { ++_Answers.failed; });
    };

    Answers a, b, c;
    request("A", a);
    request("B", b); // while A's card is up
    // One short step is enough to refuse B, while A's 1 s video is still running and has had no
    // answer.
    Run(0.1f);
    EXPECT_EQ(b, (Answers{0, 1}));
    EXPECT_EQ(a, (Answers{0, 0}));
    Run(1.f);
    EXPECT_EQ(a, (Answers{1, 0}));
    EXPECT_EQ(b, (Answers{0, 1}));

    // Answered, A asks nothing more: the next request is played and a closed card fails it alone.
    request("C", c);
    Run(0.1f);
    Ads::CloseCard();
    // Runs past the point where C's video would have ended, to show that no late reward follows
    // the failure.
    Run(1.1f);
    EXPECT_EQ(a, (Answers{1, 0}));
    EXPECT_EQ(c, (Answers{0, 1}));
}

TEST_F(AdTest, ARequesterThatIsGoneIsNotCalledBack)
{
    Ads::SetDurations(1.f, 1.f);
    GameObject* owner = Create("Offer");
    auto* component = owner->AddComponent<Requester>();
    // Both callbacks raise the same counter, so zero proves that neither the reward nor the
    // failure was delivered.
    int called = 0;
    m_Ads->ShowRV(
        "C", [&] { ++called; }, [&] { ++called; }, component);
    m_Scene.Destroy(owner);
    Run(1.1f);
    EXPECT_EQ(called, 0);
}

TEST_F(AdTest, WhatBecameOfEachAdvertIsTracked)
{
    Analytics::Reset();
    Create("Tracker")->AddComponent<TrackerManager>();
    Ads::SetDurations(1.f, 0.f);
    m_Ads->ShowRV(
        "RVCurrencyPack", [] {}, [] {});
    Run(1.1f);
    m_Ads->ShowRV(
        "RVUpgrade_Speed", [] {}, [] {});
    Ads::CloseCard();
    // Set after the requests, since ShowRV raises this time to a full interval. With 0.05 s left,
    // one step of 0.1 s brings the interstitial.
    m_Ads->m_RemainingTimeBeforeFS = 0.05f;
    Run(0.1f);
    std::vector<std::string> events;
    for (const Analytics::Event& e : Analytics::Events())
        events.push_back(e.parameters["event"]);
    EXPECT_EQ(events, (std::vector<std::string>{"RV:RVCurrencyPack:Rewarded", "RV:RVUpgrade_Speed:Failed",
                                                "Interstitial:45s_Intersitial"}));
    Analytics::Reset();
}
