// FSMManager: holds the game phase and raises the game-wide phase event.
#pragma once

#include "frame/GamePhase.h"
#include "frame/SingletonMB.h"
#include "platform/core/Event.h"

class FSMManager : public SingletonMB<FSMManager>
{
public:
    // (_oldPhase, _newPhase). Class-level: subscribers need no instance, and subscriptions survive
    // the reload of the scene (each subscriber's Subscription ends with it).
    static inline Engine::Event<GamePhase, GamePhase> onGamePhaseChanged;

    GamePhase CurrentPhase = GamePhase::MAIN_MENU;

    // Raises the event first, then stores the phase: during the event CurrentPhase reads the old one.
    // Asking for the current phase raises the event again.
    void ChangePhase(GamePhase _GamePhase);

    void Start() override;
};
