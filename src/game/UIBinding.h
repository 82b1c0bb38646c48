// UIBinding: shows and hides the main screens as the game phase changes — the main menu in the
// main menu, the settings, the HUD and the bonus feedbacks during play, the success screen over the
// planet map.
#pragma once

#include "frame/GamePhase.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class UIBinding : public Engine::Component
{
public:
    int m_LevelIndex = 1; // the played 1-based level number, read on creation

    void Awake() override;
    void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);

private:
    Engine::Subscription m_PhaseSubscription;
};
