// The advertising SDK: banner, interstitial and rewarded video by placement name, with result
// events. This local implementation behaves like a real one without any network: a banner "loads"
// shortly after it is asked for, an interstitial is a full-screen card with a countdown and a close
// button, a rewarded video is a full-screen card with a countdown that rewards at its end and fails
// when closed early or when no video is ready. What it shows is drawn by the presenter the UI
// installs; every call it gets and every event it raises is recorded for tests.
#pragma once

#include "platform/core/Event.h"

#include <string>
#include <vector>

namespace Engine::Ads
{

enum class AdType
{
    BANNER,
    INTERSTITIAL,
    REWARDED_VIDEO
};
enum class PlacementType
{
    DEFAULT,
    BOTTOM
};
const char* ToString(AdType _Type);
const char* ToString(PlacementType _Type);

struct AdInfo
{
    std::string placement;
    AdType adType = AdType::BANNER;
    PlacementType placementType = PlacementType::DEFAULT;
};

struct VideoReward
{
    std::string name = "Reward";
    int amount = 1;
};

// What a full-screen card shows now.
struct Card
{
    bool visible = false;
    AdType type = AdType::INTERSTITIAL;
    std::string placement;
    float remaining = 0.f; // seconds of countdown left
    bool canClose = false; // interstitials may be closed once the countdown ends; videos at any time
};

inline Event<const AdInfo&> onBannerLoaded;
inline Event<const VideoReward&, const AdInfo&> onRewardedVideoRewarded;
inline Event<const AdInfo&> onRewardedVideoShowFailed;

void LoadBanner(PlacementType _Position);
void ShowBanner();
bool IsBannerShown();
void ShowInterstitial(const std::string& _Placement);
void ShowRewardedVideo(const std::string& _Placement);

// The current full-screen card; the player's close button calls CloseCard.
const Card& GetCard();
void CloseCard();

// Settings (tests force outcomes): whether a video or an interstitial is ready, and the card lengths.
void SetRewardedReady(bool _Ready);
void SetInterstitialReady(bool _Ready);
void SetDurations(float _Video, float _Interstitial);

// Called by the application once a frame with the real frame time.
void Tick(float _RealDelta);

// Every call and event, as lines like "ShowRewardedVideo RVCurrencyPack" or "Rewarded RVCurrencyPack".
const std::vector<std::string>& Records();
// Back to a fresh SDK (tests).
void Reset();

} // namespace Engine::Ads
