/*
 * Moves the game between phases: each change is logged, raised as an event and then stored, and
 * the state dump reports the stored phase.
 */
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
    // MAIN_MENU is already the initial value; the call is made for its event, which tells
    // subscribers of the first phase.
    ChangePhase(GamePhase::MAIN_MENU);
}

#include "frame/SaveManager.h"
#include "platform/app/StateDump.h"

REGISTER_STATE_SECTION(phase,
                       [](nlohmann::json& _Dump)
                       {
                           FSMManager* fsm = FSMManager::Instance();
                           _Dump["phase"] = fsm ? ToString(fsm->CurrentPhase) : "NONE";
                           SaveManager* save = SaveManager::Instance();
                           // Without a SaveManager the dump shows 1, the same level GetLevel gives
                           // for an empty save.
                           _Dump["level"] = save ? save->GetLevel() : 1;
                       });
