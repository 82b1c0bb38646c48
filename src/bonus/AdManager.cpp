#include "bonus/AdManager.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

REGISTER_COMPONENT(AdManager);

using namespace Engine;

namespace
{
std::string Describe(const Ads::AdInfo& _Info)
{
    return std::string(Ads::ToString(_Info.adType)) + " / " + Ads::ToString(_Info.placementType) + " / " +
           _Info.placement;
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
    m_RemainingTimeBeforeFS -= Time::Delta();
    if (m_RemainingTimeBeforeFS <= 0.f)
    {
        m_RemainingTimeBeforeFS = m_FSDelay;
        Ads::ShowInterstitial(std::to_string(RoundToInt(m_FSDelay)) + "s_Intersitial");
    }
}

void AdManager::ShowRV(const std::string& _RVName, std::function<void()> _OnRVDisplayed,
                       std::function<void()> _OnRVFailed, Ref<Component> _Owner)
{
    m_OnRVDisplayed = std::move(_OnRVDisplayed);
    m_OnRVFailed = std::move(_OnRVFailed);
    m_Owner = _Owner;
    m_HasOwner = !_Owner.GetId().IsNull();
    m_RemainingTimeBeforeFS = std::max(m_RemainingTimeBeforeFS, m_FSDelay);
    Ads::ShowRewardedVideo(_RVName);
}

bool AdManager::OwnerGone() const
{
    return m_HasOwner && !m_Owner;
}

void AdManager::OnBannerAdLoadedEvent(const Ads::AdInfo& _AdInfo)
{
    Log::Info("OnBannerAdLoadedEvent " + Describe(_AdInfo));
    Ads::ShowBanner();
}

void AdManager::OnRewardedVideoAdRewardedEvent(const Ads::VideoReward&, const Ads::AdInfo& _AdInfo)
{
    Log::Info("OnRewardedVideoAdRewardedEvent " + Describe(_AdInfo));
    if (m_OnRVDisplayed && !OwnerGone())
        m_OnRVDisplayed();
}

void AdManager::onRewardedVideoAdShowFailedEvent(const Ads::AdInfo& _AdInfo)
{
    Log::Info("onRewardedVideoAdShowFailedEvent " + Describe(_AdInfo));
    if (m_OnRVFailed && !OwnerGone())
        m_OnRVFailed();
}
