/*
 * Runs the advert timing and the rewarded-video bookkeeping. Awake subscribes to the SDK's events
 * and starts the interstitial countdown, which Update runs down frame by frame. ShowRV either
 * parks a request in m_Pending and asks the SDK for the video, or puts it in m_Refused for the
 * next Update to fail. The SDK's rewarded and show-failed events both empty m_Pending through
 * TakePending before answering, so one request cannot be answered twice.
 */
#include "bonus/AdManager.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "services/TrackerManager.h"

REGISTER_COMPONENT(AdManager);

using namespace Engine;

namespace
{
std::string Describe(const Ads::AdInfo& _Info)
{
    return std::string(Ads::ToString(_Info.adType)) + " / " + Ads::ToString(_Info.placementType) + " / " +
           _Info.placement;
}

// What became of an advert, as a design event: "RV:RVCurrencyPack:Rewarded".
void Track(const std::string& _EventName)
{
    if (TrackerManager* tracker = TrackerManager::Instance())
        tracker->SendDesignEvent(_EventName, 0.f);
}
} // namespace

void AdManager::Reflect(Reflector& _R)
{
    _R.Field("m_StartFSDelay", m_StartFSDelay);
    _R.Field("m_FSDelay", m_FSDelay);
}

void AdManager::Awake()
{
    GetGameObject()->GetRoot()->SetSurvivesReload(true);
    m_Subscriptions +=
        Ads::onBannerLoaded.Subscribe([this](const Ads::AdInfo& _I) { OnBannerAdLoadedEvent(_I); });
    m_Subscriptions +=
        Ads::onRewardedVideoRewarded.Subscribe([this](const Ads::VideoReward& _R, const Ads::AdInfo& _I)
                                               { OnRewardedVideoAdRewardedEvent(_R, _I); });
    m_Subscriptions += Ads::onRewardedVideoShowFailed.Subscribe([this](const Ads::AdInfo& _I)
                                                                { onRewardedVideoAdShowFailedEvent(_I); });
    Ads::LoadBanner(Ads::PlacementType::BOTTOM);
    m_RemainingTimeBeforeFS = m_StartFSDelay;
}

void AdManager::Update()
{
    // Swapped into a local list first: a callback may call ShowRV again, which would otherwise
    // grow m_Refused while it is being walked.
    std::vector<RVRequest> refused;
    refused.swap(m_Refused);
    for (const RVRequest& request : refused)
        request.Answer(false);

    m_RemainingTimeBeforeFS -= Time::Delta();
    if (m_RemainingTimeBeforeFS <= 0.f)
    {
        // With the default delays the first interstitial comes after about 60 seconds, the second
        // about 45 later.
        m_RemainingTimeBeforeFS = m_FSDelay;
        const std::string placement = std::to_string(RoundToInt(m_FSDelay)) + "s_Intersitial";
        Track("Interstitial:" + placement);
        Ads::ShowInterstitial(placement);
    }
}

void AdManager::ShowRV(const std::string& _RVName, std::function<void()> _OnRVDisplayed,
                       std::function<void()> _OnRVFailed, Ref<Component> _Owner)
{
    // The last value records whether an owner was given at all, since an empty reference alone
    // cannot tell "no owner" from "owner destroyed".
    RVRequest request{std::move(_OnRVDisplayed), std::move(_OnRVFailed), _Owner, !_Owner.GetId().IsNull()};
    // Keeps an interstitial from following closely on a rewarded video: with a 45 second interval,
    // 10 seconds left become 45, while 55 stay 55. A refused request postpones it too.
    m_RemainingTimeBeforeFS = std::max(m_RemainingTimeBeforeFS, m_FSDelay);
    if (m_Pending)
    {
        Log::Info("[AdManager] " + _RVName + " fails: another rewarded video is not answered yet");
        m_Refused.push_back(std::move(request));
        return;
    }
    // Stored before the SDK is called, so that an answer given during the call already finds its
    // request.
    m_Pending = std::move(request);
    Ads::ShowRewardedVideo(_RVName);
}

std::optional<AdManager::RVRequest> AdManager::TakePending()
{
    // The swap leaves m_Pending empty, which moving from the optional would not, so a callback can
    // ask for its next video straight away.
    std::optional<RVRequest> pending;
    pending.swap(m_Pending);
    return pending;
}

void AdManager::RVRequest::Answer(bool _Rewarded) const
{
    if (m_HasOwner && !m_Owner)
        return;
    // Either callback may be left empty; calling an empty std::function would throw.
    const std::function<void()>& callback = _Rewarded ? m_OnRVDisplayed : m_OnRVFailed;
    if (callback)
        callback();
}

void AdManager::OnBannerAdLoadedEvent(const Ads::AdInfo& _AdInfo)
{
    Log::Info("OnBannerAdLoadedEvent " + Describe(_AdInfo));
    Ads::ShowBanner();
}

void AdManager::OnRewardedVideoAdRewardedEvent(const Ads::VideoReward&, const Ads::AdInfo& _AdInfo)
{
    Log::Info("OnRewardedVideoAdRewardedEvent " + Describe(_AdInfo));
    Track("RV:" + _AdInfo.placement + ":Rewarded");
    if (std::optional<RVRequest> request = TakePending())
        request->Answer(true);
}

void AdManager::onRewardedVideoAdShowFailedEvent(const Ads::AdInfo& _AdInfo)
{
    Log::Info("onRewardedVideoAdShowFailedEvent " + Describe(_AdInfo));
    Track("RV:" + _AdInfo.placement + ":Failed");
    if (std::optional<RVRequest> request = TakePending())
        request->Answer(false);
}
