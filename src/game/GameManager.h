// GameManager: picks the level from the saved level number (or --level N) and creates it, reacts to
// the game phases (music, fog, main-menu content, play time, level advance, planet map) and counts
// the player's total play time for the rate-the-game popup and the analytics.
#pragma once

#include "frame/GamePhase.h"
#include "frame/LevelData.h"
#include "frame/SingletonMB.h"
#include "goals/GoalLinks.h"
#include "platform/app/CommandLine.h"
#include "platform/content/Content.h"
#include "platform/core/Event.h"
#include "services/TrackerLinks.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class MainMenuView;
class MainCamera;
class CircleManager;
class SaveManager;
class SoundManager;
class NotificationsManager;
class MetaPlanet;

class GameManager : public SingletonMB<GameManager>, public ITrackedGame
{
public:
    static constexpr float c_LevelDurationRefreshFrequency = 15.f;

    // Authored.
    float m_RateDelay = 300.f;
    Engine::TemplateRef m_AdManagerPrefab;
    Engine::TemplateRef m_NotificationsManagerPrefab;
    std::vector<const LevelData*> m_Levels; // index 0 is level 1
    int m_LoopIndex = 0;
    std::vector<std::string> m_FakePlanetNames;
    float m_MetaPlanetXOffset = 0.f;
    float m_MetaPlanetNameXOffset = 0.f;
    float m_MetaPlanetZOffset = 0.f;
    float m_MetaPlanetRadius = 0.f;
    Engine::TemplateRef m_MetaSpaceShip;
    Engine::TemplateRef m_MetaPlanetLink;
    Engine::TemplateRef m_MetaPlanetInfos;
    glm::vec2 m_InGameFogRange{20.f, 60.f}; // x: fog start, y: fog end
    glm::vec2 m_MetaFogRange{100.f, 400.f};

    // Run time.
    Engine::Ref<MainMenuView> m_MainMenuView;
    Engine::Ref<MainCamera> m_MainCamera;
    Engine::Ref<CircleManager> m_CircleManager;
    Engine::Ref<SaveManager> m_SaveManager;
    Engine::Ref<SoundManager> m_SoundManager;
    Engine::Ref<NotificationsManager> m_NotificationsManager;
    const LevelData* m_CurrentLevelData = nullptr;
    Engine::Ref<Engine::GameObject> m_CurrentLevel;
    std::vector<Engine::Ref<MetaPlanet>> m_MetaPlanets;
    bool m_IsPlaying = false;
    bool m_PopUpDisplayed = false;
    float m_LevelDuration = 0.f;
    double m_LastDurationSaveTime = 0.0;

    // "--level N": plays level N instead of the saved one, for tests and tools. The saved level is
    // left as it is; finishing a level advances it as usual.
    static Engine::ExtraOption LevelOption();
    // The 1-based number of the level this scene plays: --level N when given, else the saved level
    // as it was when the scene was loaded.
    static int PlayedLevel();
    // Maps a zero-based level index onto m_Levels; past the end it wraps into [m_LoopIndex, count).
    int ClampLevelIndex(int _LevelIndex) const;
    std::string GetPlanetName(int _LevelIndex) const;
    const LevelData* GetLevelData() const { return m_CurrentLevelData; }
    float GetLevelDuration() const override { return m_LevelDuration; }
    int GetPlayedLevel() const override { return PlayedLevel(); }
    // Builds the planet map shown after take-off: the chain of planets up to four past the next one,
    // their labels and links, and the small ship flying from the finished planet to the next.
    void CreateMetaView();
    // The 1-based number of the level the planet map flies to (set on LAUNCH).
    int GetNextLevel() const { return m_FinishedLevel + 1; }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroySpecific() override;

private:
    void OnGamePhaseChanged(GamePhase _oldPhase, GamePhase _newPhase);
    // Sets the scene fog; _FollowZoom scales it by the camera's zoom factor (play, not the planet map).
    void SetFog(const glm::vec2& _Range, bool _FollowZoom);

    Engine::Subscription m_PhaseSubscription;
    Engine::Subscription m_ZoomSubscription;
    glm::vec2 m_FogRange{0.f}; // as last set, before the zoom factor
    int m_PlayedLevel = 0;     // chosen on creation
    int m_FinishedLevel = 0;   // the level played, kept on LAUNCH
    bool m_FogFollowsZoom = false;
};
