#include "frame/FSMManager.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(FSMManager);

void FSMManager::ChangePhase(GamePhase _GamePhase)
{
    Engine::Log::Info(std::string("[FSMManager] Phase ") + ToString(CurrentPhase) + " -> " +
                      ToString(_GamePhase));
    if (onGamePhaseChanged.HasSubscribers())
        onGamePhaseChanged.Invoke(CurrentPhase, _GamePhase);
    CurrentPhase = _GamePhase;
}

void FSMManager::Start()
{
    ChangePhase(GamePhase::MAIN_MENU);
}
