// RVBonus: a bonus offer lying in the world. When the astronaut walks onto it (its trigger on the
// layer "RVBonus") the floating button fades in; pressing it plays the bonus's rewarded video, and
// once the video was watched the bonus manager activates the bonus and the offer goes. An offer of a
// bonus with a timeout shrinks away after m_Timeout seconds, not counting the time the astronaut
// stands on it. A passive offer (flying in) ignores the astronaut.
//
// The button's fades start from the opacity it has, so stepping off during a fade-in fades out from
// where it was instead of flashing to full.
//
//   {"type": "RVBonus", "m_Data": "Bonuses/SuitTimed", "m_RVButtonGroup": "UI",
//    "m_RVButtonPulse": "UI/OfferButton", "m_RVButtonFollowCam": "UI", "m_RVButton": "UI/OfferButton",
//    "m_BonusIcon": "Badge/Icon", "m_UILocalPos": [0, 1.6, 0], "m_UIOffsets": [0, 0]}
#pragma once

#include "frame/IStateObject.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <glm/glm.hpp>

namespace Engine::UI
{
class Button;
class FadeGroup;
class Image;
} // namespace Engine::UI
class BonusManager;
class FollowCamera;
class IRVTracker;
class Pulse;
class RVBonusData;

class RVBonus : public Engine::Component, public IStateObject
{
public:
    static constexpr float c_ButtonFadeDuration = 0.2f; // a full fade, 0 to 1
    static constexpr float c_DisappearDuration = 0.5f;

    // This offer's video was watched.
    Engine::Event<> onBonusActivated;

    // Authored.
    const RVBonusData* m_Data = nullptr;
    Engine::Ref<Engine::UI::FadeGroup> m_RVButtonGroup;
    Engine::Ref<Pulse> m_RVButtonPulse;
    Engine::Ref<FollowCamera> m_RVButtonFollowCam;
    Engine::Ref<Engine::UI::Button> m_RVButton;
    Engine::Ref<Engine::UI::Image> m_BonusIcon; // shows the bonus's icon; may be absent
    glm::vec3 m_UILocalPos{0.f, 1.6f, 0.f};
    glm::vec2 m_UIOffsets{0.f};

    void SetPassive(bool _Passive) { m_IsPassive = _Passive; }
    // No timeout for this offer, whatever its bonus says.
    void KeepUntilTaken() { m_HasTimeout = false; }
    bool IsPassive() const { return m_IsPassive; }
    bool IsDestroying() const { return m_IsDestroying; }
    // The astronaut stands on the offer.
    bool IsEntered() const { return m_PlayerIsOnBonus; }
    float GetRemainingTime() const { return m_RemainingTime; }

    // The astronaut stepped onto the offer, or off it.
    virtual void OnEnter();
    virtual void OnExit();
    void OnRVButton();
    virtual void OnRVDisplayed();
    virtual void OnRVFailed() {}

    // --- IStateObject: "bonus", "state", "available", "timeLeft" ------------------------------------
    const char* GetStateKind() const override;
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void Update() override;

private:
    Engine::Sequence ButtonDisplay(bool _Show);
    Engine::Sequence Disappear();

    Engine::Ref<BonusManager> m_BonusManager;
    Engine::Ref<IRVTracker> m_TrackingManager;
    bool m_IsDestroying = false;
    bool m_IsPassive = false;
    bool m_PlayerIsOnBonus = false;
    bool m_HasTimeout = false;
    float m_RemainingTime = 0.f;
    Engine::Subscription m_ButtonSubscription;
};
