// AdManager: the game's only contact with the advertising SDK — a banner at the bottom, an
// interstitial at a fixed interval of play, and rewarded videos on request with a callback for the
// reward and one for the failure. Created once per launch; it survives the reloads of the scene.
#pragma once

#include "frame/SingletonMB.h"
#include "platform/core/Event.h"
#include "platform/device/AdSdk.h"

#include <functional>
#include <string>

class AdManager : public SingletonMB<AdManager>
{
public:
    float m_StartFSDelay = 60.f; // authored: time before the first interstitial
    float m_FSDelay = 45.f;      // authored: interval between interstitials
    float m_RemainingTimeBeforeFS = 0.f;

    // Plays a rewarded video. The callbacks replace earlier ones; when _Owner is given and no
    // longer exists by the time the SDK answers, nothing is called.
    void ShowRV(const std::string& _RVName, std::function<void()> _OnRVDisplayed,
                std::function<void()> _OnRVFailed, Engine::Ref<Engine::Component> _Owner = {});

    void OnBannerAdLoadedEvent(const Engine::Ads::AdInfo& _AdInfo);
    void OnRewardedVideoAdRewardedEvent(const Engine::Ads::VideoReward& _VideoAdReward,
                                        const Engine::Ads::AdInfo& _AdInfo);
    void onRewardedVideoAdShowFailedEvent(const Engine::Ads::AdInfo& _AdInfo);

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void Update() override;

private:
    bool OwnerGone() const;

    std::function<void()> m_OnRVDisplayed;
    std::function<void()> m_OnRVFailed;
    Engine::Ref<Engine::Component> m_Owner;
    bool m_HasOwner = false;
    Engine::Subscriptions m_Subscriptions;
};
