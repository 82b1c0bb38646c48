/*
 * Simulates an advert SDK in memory. Show calls put up a single card, Tick runs its time down, and
 * results reach the game through events. All functions share one State, and requests and outcomes
 * are also logged as text records that Records returns.
 */
#include "platform/device/AdSdk.h"

namespace Engine::Ads
{
namespace
{
struct State
{
    bool rewardedReady = true;
    bool interstitialReady = true;
    float videoDuration = 5.f;
    float interstitialDuration = 3.f;
    float bannerDelay = 0.5f; // a banner is "loaded" this long after it was asked for
    float bannerPending = -1.f;
    PlacementType bannerPosition = PlacementType::BOTTOM;
    bool bannerShown = false;
    Card card;
    std::vector<std::string> records;
    std::vector<AdInfo> pendingFailures; // raised on the next tick, as an SDK would
};

State& S()
{
    static State state;
    return state;
}

void Record(std::string _Line)
{
    S().records.push_back(std::move(_Line));
}
} // namespace

const char* ToString(AdType _Type)
{
    switch (_Type)
    {
    case AdType::BANNER:
        return "BANNER";
    case AdType::INTERSTITIAL:
        return "INTERSTITIAL";
    case AdType::REWARDED_VIDEO:
        return "REWARDED_VIDEO";
    }
    return "?";
}

const char* ToString(PlacementType _Type)
{
    return _Type == PlacementType::BOTTOM ? "BOTTOM" : "DEFAULT";
}

void LoadBanner(PlacementType _Position)
{
    Record("LoadBanner");
    S().bannerPosition = _Position;
    // Asking again restarts the delay; Tick counts it down.
    S().bannerPending = S().bannerDelay;
}

void ShowBanner()
{
    Record("ShowBanner");
    S().bannerShown = true;
}

bool IsBannerShown()
{
    return S().bannerShown;
}

void ShowInterstitial(const std::string& _Placement)
{
    State& s = S();
    Record("ShowInterstitial " + _Placement);
    // The request is recorded even when it is refused, and a card already on screen is not
    // replaced.
    if (!s.interstitialReady || s.card.visible)
        return; // nothing ready: nothing happens
    s.card = Card{true, AdType::INTERSTITIAL, _Placement, s.interstitialDuration, false};
}

void ShowRewardedVideo(const std::string& _Placement)
{
    State& s = S();
    Record("ShowRewardedVideo " + _Placement);
    if (!s.rewardedReady || s.card.visible)
    {
        // The failure waits for Tick, so the listener is not called from inside this function.
        s.pendingFailures.push_back({_Placement, AdType::REWARDED_VIDEO, PlacementType::DEFAULT});
        return;
    }
    // This card can be closed from the start, but closing it early counts as a failure in
    // CloseCard and gives no reward.
    s.card = Card{true, AdType::REWARDED_VIDEO, _Placement, s.videoDuration, true};
}

const Card& GetCard()
{
    return S().card;
}

void CloseCard()
{
    State& s = S();
    if (!s.card.visible || !s.card.canClose)
        return;
    // The card is copied and cleared before the event, so a listener already sees the screen free
    // and can show another advert.
    Card closed = s.card;
    s.card = {};
    Record("Close " + closed.placement);
    if (closed.type == AdType::REWARDED_VIDEO)
    {
        Record("Failed " + closed.placement);
        onRewardedVideoShowFailed.Invoke({closed.placement, AdType::REWARDED_VIDEO, PlacementType::DEFAULT});
    }
}

void SetRewardedReady(bool _Ready)
{
    S().rewardedReady = _Ready;
}
void SetInterstitialReady(bool _Ready)
{
    S().interstitialReady = _Ready;
}

void SetDurations(float _Video, float _Interstitial)
{
    // A card copies its duration when shown, so new values affect later cards only.
    S().videoDuration = _Video;
    S().interstitialDuration = _Interstitial;
}

void Tick(float _RealDelta)
{
    State& s = S();
    std::vector<AdInfo> failures;
    // The list is emptied first: a listener that asks again and is refused adds to the next tick's
    // list, not to the one being walked.
    failures.swap(s.pendingFailures);
    for (const AdInfo& info : failures)
    {
        Record("Failed " + info.placement);
        onRewardedVideoShowFailed.Invoke(info);
    }
    // A negative value means no banner is pending, so the event comes once per load. With a delay
    // of 0.5 and ticks of 0.2 it goes 0.3, 0.1, -0.1 and loads on the third tick.
    if (s.bannerPending >= 0.f && (s.bannerPending -= _RealDelta) < 0.f)
    {
        Record("BannerLoaded");
        onBannerLoaded.Invoke({"Banner", AdType::BANNER, s.bannerPosition});
    }
    if (s.card.visible && s.card.remaining > 0.f)
    {
        s.card.remaining -= _RealDelta;
        if (s.card.remaining <= 0.f)
        {
            s.card.remaining = 0.f;
            // A finished interstitial stays up until CloseCard, while a finished video removes
            // itself and pays the reward.
            if (s.card.type == AdType::INTERSTITIAL)
                s.card.canClose = true;
            else
            {
                Card done = s.card;
                s.card = {};
                Record("Rewarded " + done.placement);
                onRewardedVideoRewarded.Invoke(
                    VideoReward{}, {done.placement, AdType::REWARDED_VIDEO, PlacementType::DEFAULT});
            }
        }
    }
}

const std::vector<std::string>& Records()
{
    return S().records;
}

void Reset()
{
    // Listeners (the advert manager) stay subscribed; only the SDK's own state starts over.
    S() = State{};
}

} // namespace Engine::Ads
