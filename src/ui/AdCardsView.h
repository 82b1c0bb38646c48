// AdCardsView: draws what the advert SDK shows — the full-screen interstitial and rewarded-video
// cards with their countdown and close button, and the banner bar at the bottom of the screen. It
// only mirrors the SDK's state each frame; the close button is the player's CloseCard.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class AdCardsView : public Engine::Component
{
public:
    // Authored.
    Engine::Ref<Engine::GameObject> m_Card;
    Engine::Ref<Engine::UI::Text> m_CardTitle;
    Engine::Ref<Engine::UI::Text> m_CardCountdown;
    Engine::Ref<Engine::UI::Text> m_CardPlacement;
    Engine::Ref<Engine::UI::Button> m_CloseButton;
    Engine::Ref<Engine::GameObject> m_Banner;

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Subscription m_CloseSubscription;
};
