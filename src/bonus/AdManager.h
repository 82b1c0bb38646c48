// AdManager: the game's only contact with the advertising SDK — a banner at the bottom, an
// interstitial at a fixed interval of play, and rewarded videos on request with a callback for the
// reward and one for the failure. Created once per launch; it survives the reloads of the scene.
//
// Every requester gets exactly one answer. The SDK's answers do not say whose video they are, so one
// video is asked for at a time: a request made while another is still unanswered is told it failed,
// on the next frame, and the reward of the video being watched goes to the one who asked for it.
#pragma once

#include "frame/SingletonMB.h"
#include "platform/core/Event.h"
#include "platform/device/AdSdk.h"
#include "production/MachineLinks.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class AdManager : public SingletonMB<AdManager>, public IRewardedVideos
{
public:
    float m_StartFSDelay = 60.f; // authored: time before the first interstitial
    float m_FSDelay = 45.f;      // authored: interval between interstitials
    float m_RemainingTimeBeforeFS = 0.f;

    // Plays a rewarded video, then calls one of the callbacks once; when _Owner is given and no
    // longer exists by the time of the answer, neither is called.
    void ShowRV(const std::string& _RVName, std::function<void()> _OnRVDisplayed,
                std::function<void()> _OnRVFailed, Engine::Ref<Engine::Component> _Owner = {}) override;

    void OnBannerAdLoadedEvent(const Engine::Ads::AdInfo& _AdInfo);
    void OnRewardedVideoAdRewardedEvent(const Engine::Ads::VideoReward& _VideoAdReward,
                                        const Engine::Ads::AdInfo& _AdInfo);
    void onRewardedVideoAdShowFailedEvent(const Engine::Ads::AdInfo& _AdInfo);

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void Update() override;

private:
    struct RVRequest
    {
        std::function<void()> m_OnRVDisplayed;
        std::function<void()> m_OnRVFailed;
        Engine::Ref<Engine::Component> m_Owner;
        bool m_HasOwner = false;

        void Answer(bool _Rewarded) const;
    };
    // The unanswered request, if any, taken away before it is answered.
    std::optional<RVRequest> TakePending();

    std::optional<RVRequest> m_Pending; // the video the SDK was asked for and has not answered yet
    std::vector<RVRequest> m_Refused;   // asked for while m_Pending waited: fail on the next frame
    Engine::Subscriptions m_Subscriptions;
};
