/*
 * Words the game's events and passes them to the analytics layer, logging the design events and
 * video suggestions on the way. Awake finds the sources of level and play time and subscribes to
 * phase changes; the other methods are called from outside or by the engine. Progression, pause
 * and tutorial reports all end as design events, while missions use the level events and suggested
 * videos have their own call.
 */
#include "services/TrackerManager.h"

#include "frame/FSMManager.h"
#include "frame/SaveManager.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/device/AdSdk.h"
#include "platform/device/Analytics.h"

REGISTER_COMPONENT(TrackerManager);

using namespace Engine;

void TrackerManager::Awake()
{
    m_GameManager = FindObjectOfType<ITrackedGame>();
    m_SaveManager = SaveManager::Instance();
    // The running game is asked first, and the saved level is only a fallback. With neither,
    // m_LevelIndex keeps its default of 1.
    if (ITrackedGame* game = m_GameManager.Get())
        m_LevelIndex = game->GetPlayedLevel();
    else if (SaveManager* save = m_SaveManager.Get())
        m_LevelIndex = save->GetLevel();
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase _New)
                                                                   { OnGamePhaseChanged(_New); });
}

void TrackerManager::OnGamePhaseChanged(GamePhase _NewPhase)
{
    // Other phases send nothing.
    if (_NewPhase == GamePhase::MAIN_MENU)
        Analytics::MainMenuLoaded();
    else if (_NewPhase == GamePhase::GAME)
        Analytics::GameplayStarted();
}

void TrackerManager::OnApplicationPause(bool _Paused)
{
    // Sent on both pause and resume, as "Paused:True" or "Paused:False". The value 0 carries no
    // meaning of its own.
    SendDesignEvent(std::string("Paused:") + (_Paused ? "True" : "False"), 0.f);
}

void TrackerManager::SendProgressionEvent(const std::string& _EventName)
{
    const std::string name = "Progression:" + _EventName;
    const ITrackedGame* game = m_GameManager.Get();
    // The play time is read at the moment of the event, and is 0 when no tracked game was found.
    const float duration = game ? game->GetLevelDuration() : 0.f;
    Log::Info("[Tracking] Send progression event " + name + ", duration : " + Analytics::FloatText(duration));
    Analytics::DesignEvent(name, duration);
}

void TrackerManager::SendDesignEvent(const std::string& _EventName, float _EventValue)
{
    Log::Info("[Tracking] Send design event " + _EventName);
    Analytics::DesignEvent(_EventName, _EventValue);
}

void TrackerManager::SendTutoEvent(const std::string& _TutoName, bool _Started, float _Duration)
{
    const std::string name = "Tutorial: " + _TutoName + (_Started ? ": Started" : ": Completed");
    Log::Info("[Tracking] Send tuto event " + name + Analytics::FloatText(_Duration));
    Analytics::DesignEvent(name, _Duration);
}

void TrackerManager::SuggestRV(const std::string& _RVName)
{
    Log::Info("[Tracking] Suggest RV " + _RVName);
    Analytics::RewardedAdSuggested(_RVName, Ads::ToString(Ads::PlacementType::DEFAULT));
}

void TrackerManager::StartMissionEvent(const std::string& _MissionName)
{
    // Mission "Repair" on level 3 is reported as "3_Repair". The index is the one read in Awake.
    Analytics::LevelStarted(std::to_string(m_LevelIndex) + "_" + _MissionName);
}

void TrackerManager::EndMissionEvent()
{
    // No name is passed, so this call doesn't say which mission ended.
    Analytics::LevelCompleted();
}
