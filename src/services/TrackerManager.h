// TrackerManager: the one place through which the game reports analytics. It words the events,
// logs them ("[Tracking] ...") and hands them to the analytics SDK. On its own it reports the main
// menu and the start of play (from the game phases) and pause and resume; the rest of the game calls
// the operations below (progression from bubble spots, repairs and metal pieces, missions and
// tutorials from goal steps, suggested videos from offers and the desk, upgrades, adverts).
#pragma once

#include "frame/GamePhase.h"
#include "frame/SingletonMB.h"
#include "platform/core/Event.h"
#include "services/TrackerLinks.h"

#include <string>

class SaveManager;

class TrackerManager : public SingletonMB<TrackerManager>, public IProgressionTracker, public IRVTracker
{
public:
    Engine::Ref<ITrackedGame> m_GameManager;
    Engine::Ref<SaveManager> m_SaveManager;
    int m_LevelIndex = 1; // the level played, read when the scene was loaded

    // Design event "Progression:" + _EventName, its value the play time.
    void SendProgressionEvent(const std::string& _EventName) override;
    void SendDesignEvent(const std::string& _EventName, float _EventValue);
    // Design event "Tutorial: " + _TutoName + ": Started" (or ": Completed") with _Duration.
    void SendTutoEvent(const std::string& _TutoName, bool _Started, float _Duration);
    void SuggestRV(const std::string& _RVName) override;
    // Level started, named m_LevelIndex + "_" + _MissionName.
    void StartMissionEvent(const std::string& _MissionName);
    void EndMissionEvent();

    void Awake() override;
    void OnApplicationPause(bool _Paused) override;

private:
    void OnGamePhaseChanged(GamePhase _NewPhase);

    Engine::Subscription m_PhaseSubscription;
};
