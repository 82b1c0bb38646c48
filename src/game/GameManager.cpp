/*
 * Chooses a level, builds it and steers the game through its phases. Awake resolves the other
 * managers, fixes the played level number, creates the level and subscribes to phase changes,
 * which drive the rest. Play time grows in Update only between GAME and LAUNCH. LAUNCH must come
 * before META_VIEW, because it records m_FinishedLevel, from which CreateMetaView works out which
 * planets are finished and where the ship flies. Level numbers are 1-based, while m_Levels, the
 * planet names and the planet list are indexed from zero.
 */
#include "game/GameManager.h"

#include "bonus/AdManager.h"
#include "camera/MainCamera.h"
#include "frame/FSMManager.h"
#include "frame/SaveManager.h"
#include "goals/Level.h"
#include "meta/MetaPlanet.h"
#include "meta/MetaPlanetInfos.h"
#include "meta/MetaPlanetLink.h"
#include "meta/MetaSpaceShip.h"
#include "oxygen/CircleManager.h"
#include "platform/app/AppConfig.h"
#include "platform/app/StateDump.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/device/RatePopup.h"
#include "platform/input/Input.h"
#include "platform/render/scene/RenderSettings.h"
#include "services/NotificationsManager.h"
#include "services/SoundManager.h"
#include "ui/MainMenuView.h"

REGISTER_COMPONENT(GameManager);

// Beside "level" (the saved one): they differ under --level.
REGISTER_STATE_SECTION(playedLevel,
                       [](nlohmann::json& _Dump) { _Dump["playedLevel"] = GameManager::PlayedLevel(); });

namespace
{
// Also the key in extraValues, which PlayedLevel reads and OnDestroySpecific rewrites.
constexpr const char* c_LevelOption = "--level";

glm::vec3 SafeNormalize(const glm::vec3& _V)
{
    // Normalizing a zero vector would divide by zero and spread NaN into positions and rotations,
    // so such a vector becomes +Z.
    return glm::length(_V) > 0.f ? glm::normalize(_V) : glm::vec3(0.f, 0.f, 1.f);
}

// The loop of a level: the two pieces take turns.
std::string MusicOf(int _Level)
{
    // Levels 1, 2, 3 give pieces 1, 2, 1. Adding 2 before the second modulo keeps the result
    // positive for numbers below 1: level 0 gives -1, then 1, so piece 2.
    return "MainLoop_" + std::to_string((((_Level - 1) % 2) + 2) % 2 + 1);
}
} // namespace

Engine::ExtraOption GameManager::LevelOption()
{
    return {c_LevelOption, uint64_t(SaveManager::c_MaxLevel)};
}

int GameManager::PlayedLevel()
{
    // Fixed for the run once the level is chosen: the saved level advances at take-off, while the
    // planet map still belongs to the level just played.
    if (const GameManager* manager = Instance(); manager && manager->m_PlayedLevel > 0)
        return manager->m_PlayedLevel;
    // Reached until Awake has stored m_PlayedLevel: the command line wins over the save, and
    // without either the game plays level 1.
    const auto& given = Engine::GetAppConfig().extraValues;
    if (auto level = given.find(c_LevelOption); level != given.end())
        return int(level->second);
    SaveManager* save = SaveManager::Instance();
    return save ? save->GetLevel() : 1;
}

void GameManager::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_RateDelay", m_RateDelay);
    _R.Field("m_AdManagerPrefab", m_AdManagerPrefab);
    _R.Field("m_NotificationsManagerPrefab", m_NotificationsManagerPrefab);
    _R.Field("m_Levels", m_Levels);
    _R.Field("m_LoopIndex", m_LoopIndex);
    _R.Field("m_FakePlanetNames", m_FakePlanetNames);
    _R.Field("m_MetaPlanetXOffset", m_MetaPlanetXOffset);
    _R.Field("m_MetaPlanetNameXOffset", m_MetaPlanetNameXOffset);
    _R.Field("m_MetaPlanetZOffset", m_MetaPlanetZOffset);
    _R.Field("m_MetaPlanetRadius", m_MetaPlanetRadius);
    _R.Field("m_MetaSpaceShip", m_MetaSpaceShip);
    _R.Field("m_MetaPlanetLink", m_MetaPlanetLink);
    _R.Field("m_MetaPlanetInfos", m_MetaPlanetInfos);
    _R.Field("m_InGameFogRange", m_InGameFogRange);
    _R.Field("m_MetaFogRange", m_MetaFogRange);
}

// Returns the first problem found. The other methods lean on these checks: CreateMetaView and
// Awake index m_Levels, and ClampLevelIndex divides by a value built from m_LoopIndex.
std::string GameManager::Validate() const
{
    if (m_Levels.empty())
        return "m_Levels: at least one level is needed";
    for (size_t i = 0; i < m_Levels.size(); ++i)
        if (!m_Levels[i])
            return "m_Levels[" + std::to_string(i) + "]: missing level";
    // Keeps count - m_LoopIndex at 1 or more, the divisor in ClampLevelIndex. With 10 levels, 9 is
    // the highest value allowed and repeats the last level for good.
    if (m_LoopIndex < 0 || m_LoopIndex >= int(m_Levels.size()))
        return "m_LoopIndex: " + std::to_string(m_LoopIndex) +
               " must be at least 0 and lower than the number of levels (" + std::to_string(m_Levels.size()) +
               ")";
    if (m_FakePlanetNames.empty())
        return "m_FakePlanetNames: at least one planet name is needed";
    return {};
}

// Callers must check that m_Levels is not empty first, since an empty list with loop index 0 would
// make the modulo divide by zero.
int GameManager::ClampLevelIndex(int _LevelIndex) const
{
    int count = int(m_Levels.size());
    if (_LevelIndex < 0)
        return 0; // a saved level below 1 (an edited file) plays the first level
    if (_LevelIndex < count)
        return _LevelIndex;
    // With 10 levels and a loop index of 4, indices 4 to 9 repeat: index 10 gives 4 + 6 % 6 = 4,
    // and index 17 gives 4 + 13 % 6 = 5.
    return m_LoopIndex + (_LevelIndex - m_LoopIndex) % (count - m_LoopIndex);
}

std::string GameManager::GetPlanetName(int _LevelIndex) const
{
    int count = int(m_FakePlanetNames.size());
    if (count == 0)
        return {};
    // Names wrap over the whole list, not from m_LoopIndex as levels do. With 5 names, index 7
    // gives 2 and index -1 gives 4.
    return m_FakePlanetNames[((_LevelIndex % count) + count) % count];
}

void GameManager::CreateMetaView()
{
    // If level 3 was finished, next is 4: the loop makes planets 0 to 7, planet 2 is the finished
    // one (next - 2) and planet 3 the destination (next - 1).
    const int next = GetNextLevel();
    MainCamera* camera = m_MainCamera.Get();
    glm::vec3 cameraPos = camera ? camera->GetGameObject()->GetPosition() : glm::vec3(0.f);
    m_MetaPlanets.clear();
    for (int i = 0; i <= next + 3; ++i)
    {
        // Planets zigzag left and right along Z, and each label goes on the side opposite its
        // planet.
        const float x = i % 2 == 0 ? -m_MetaPlanetXOffset : m_MetaPlanetXOffset;
        const float z = float(i + 1) * m_MetaPlanetZOffset;
        const LevelData* data = m_Levels.empty() ? nullptr : m_Levels[ClampLevelIndex(i)];
        Engine::GameObject* object =
            data && data->m_MetaPlanetPrefab
                ? Engine::Instantiate(data->m_MetaPlanetPrefab, glm::vec3(x, 0.f, z), glm::quat(1, 0, 0, 0))
                : nullptr;
        MetaPlanet* planet = object ? object->GetComponent<MetaPlanet>() : nullptr;
        if (m_MetaPlanetInfos)
            if (Engine::GameObject* label = Engine::Instantiate(
                    m_MetaPlanetInfos,
                    glm::vec3(x < 0.f ? m_MetaPlanetNameXOffset : -m_MetaPlanetNameXOffset, 0.f, z),
                    glm::quat(1, 0, 0, 0)))
                if (MetaPlanetInfos* infos = label->GetComponent<MetaPlanetInfos>())
                    infos->SetName(i + 1, GetPlanetName(i));
        // The finished planet is first set inactive and then active. Planets before it are simply
        // active, those after it inactive.
        if (i == next - 2)
        {
            if (planet)
            {
                planet->SetActive(false, true);
                planet->SetActive(true, false);
            }
            // The position returned by the camera replaces the one read at the start, because the
            // ship's path below is built from where the camera looks at the map. With a Z offset
            // of 10 and z = 30, the first argument is 30 - 17.5 = 12.5.
            if (camera)
                cameraPos = camera->SetMetaZ(z - 1.75f * m_MetaPlanetZOffset, -m_MetaPlanetZOffset, z);
        }
        else if (planet)
            planet->SetActive(i < next - 1, true);
        // Added even when null, so that an index in m_MetaPlanets stays equal to the zero-based
        // level index.
        m_MetaPlanets.emplace_back(planet);
    }

    // A missing planet counts as standing at the origin, so links and flight can still be
    // computed.
    auto position = [this](int _Index)
    {
        const MetaPlanet* planet = m_MetaPlanets[size_t(_Index)].Get();
        return planet ? planet->GetGameObject()->GetPosition() : glm::vec3(0.f);
    };
    const int count = int(m_MetaPlanets.size());
    // Each link joins planet k to k + 1, hence one link fewer than planets. The last argument is
    // true up to and including the link from the finished planet to the next.
    for (int k = 0; k + 1 < count && m_MetaPlanetLink; ++k)
        if (Engine::GameObject* object =
                Engine::Instantiate(m_MetaPlanetLink, position(k), glm::quat(1, 0, 0, 0)))
            if (MetaPlanetLink* link = object->GetComponent<MetaPlanetLink>())
                link->Init(position(k), position(k + 1), k <= next - 2);

    // The flight from the surface of the finished planet that faces the camera to the next one's.
    if (next < 2 || !m_MetaSpaceShip)
        return;
    // The guard above leaves next at 2 or more, so both indices are valid in a list of next + 4
    // entries.
    const glm::vec3 from = position(next - 2), to = position(next - 1);
    const glm::vec3 a = SafeNormalize(cameraPos - from), b = SafeNormalize(cameraPos - to);
    const glm::vec3 start = from + a * m_MetaPlanetRadius, end = to + b * m_MetaPlanetRadius;
    const glm::vec3 f = SafeNormalize(end - start);
    // The ship leaves along the outward direction leaning forward and arrives heading into the
    // planet, also leaning forward. With a and b = (0, 1, 0) and f = (0, 0, 1), fromDir is about
    // (0, 0.89, 0.45) and toDir about (0, -0.89, 0.45).
    const glm::vec3 fromDir = SafeNormalize(a + 0.5f * f), toDir = -SafeNormalize(b - 0.5f * f);
    if (Engine::GameObject* object = Engine::Instantiate(m_MetaSpaceShip, start, Engine::LookRotation(f)))
        if (MetaSpaceShip* ship = object->GetComponent<MetaSpaceShip>())
            ship->Play(m_MetaPlanets[size_t(next - 1)].Get(), start, end, fromDir, toDir);
}

void GameManager::SetFog(const glm::vec2& _Range, bool _FollowZoom)
{
    // The range is stored unscaled, so that each zoom change scales the original again instead of
    // compounding the last factor.
    m_FogRange = _Range;
    m_FogFollowsZoom = _FollowZoom;
    // In play the fog keeps its distance to the astronaut when the camera zooms out (factor 3 is
    // three times as far), so the zoomed-out view still shows the island instead of a wall of haze.
    MainCamera* camera = m_MainCamera.Get();
    float factor = camera && _FollowZoom ? camera->GetZoomFactor() : 1.f;
    if (Engine::RenderSettings* settings = Engine::RenderSettings::Get())
    {
        // A range of 20 to 60 at zoom factor 1.5 becomes 30 to 90.
        settings->m_FogStart = _Range.x * factor;
        settings->m_FogEnd = _Range.y * factor;
    }
}

void GameManager::Start()
{
    // Needs m_MainCamera from Awake. Each zoom change applies the last fog range again, which has
    // no effect on the planet map because its factor stays 1.
    if (MainCamera* camera = m_MainCamera.Get())
        m_ZoomSubscription =
            camera->onZoomFactorChanged.Subscribe([this](float) { SetFog(m_FogRange, m_FogFollowsZoom); });
}

void GameManager::Awake()
{
    Engine::Time::SetTargetFrameRate(60);
    Engine::Input::SetMultiTouchEnabled(false);

    // Both managers are created only if none exists yet, and before the Instance() lookups below,
    // so that m_NotificationsManager can find a new one.
    if (!AdManager::Instance() && m_AdManagerPrefab)
        Engine::Instantiate(m_AdManagerPrefab);
    if (!NotificationsManager::Instance() && m_NotificationsManagerPrefab)
        Engine::Instantiate(m_NotificationsManagerPrefab);

    m_MainMenuView = MainMenuView::Instance();
    m_MainCamera = MainCamera::Instance();
    m_CircleManager = CircleManager::Instance();
    m_SoundManager = SoundManager::Instance();
    m_SaveManager = SaveManager::Instance();
    m_NotificationsManager = NotificationsManager::Instance();
    m_MetaPlanets.clear();

    // The saved world belongs to the saved level: another level played from the command line must not
    // write over it.
    if (m_SaveManager && PlayedLevel() != m_SaveManager->GetLevel())
        m_SaveManager->KeepInMemory("Level " + std::to_string(PlayedLevel()) +
                                    " is played instead of the saved level " +
                                    std::to_string(m_SaveManager->GetLevel()));
    // Content checks the levels; a manager made in code may still have none.
    m_PlayedLevel = PlayedLevel();
    // From here on PlayedLevel returns the stored number. The -1 turns it into the zero-based
    // index.
    m_CurrentLevelData = m_Levels.empty() ? nullptr : m_Levels[ClampLevelIndex(m_PlayedLevel - 1)];
    // The music decodes while the level is built; the menu starts playing it.
    if (SoundManager* sound = m_SoundManager.Get())
        sound->PrefetchLoop(MusicOf(m_PlayedLevel));
    if (m_CurrentLevelData && m_CurrentLevelData->m_LevelPrefab)
        m_CurrentLevel =
            Engine::Instantiate(m_CurrentLevelData->m_LevelPrefab, glm::vec3(0.f), glm::quat(1, 0, 0, 0));

    // A popup already recorded in the save keeps Update from asking for it again.
    m_PopUpDisplayed = m_SaveManager && m_SaveManager->HasRatingPopupAlreadyBeenSeen();

    // Subscribed last, when the managers and the level that the handler uses have been set.
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase _Old, GamePhase _New)
                                                                   { OnGamePhaseChanged(_Old, _New); });
}

void GameManager::OnDestroySpecific()
{
    // A level chosen with --level goes on to the next one too when the planet map's continue
    // reloads the scene (it stays the played one while the map shows).
    auto& given = Engine::GetAppConfig().extraValues;
    // m_FinishedLevel is above 0 only after LAUNCH, so leaving the scene earlier keeps the option
    // and replays the same level. Finishing 7 stores 8, up to c_MaxLevel.
    if (auto chosen = given.find(c_LevelOption); m_FinishedLevel > 0 && chosen != given.end())
        chosen->second = std::min<uint64_t>(uint64_t(m_FinishedLevel) + 1, SaveManager::c_MaxLevel);
}

void GameManager::Update()
{
    if (!m_IsPlaying)
        return;
    float delta = Engine::Time::Delta();
    // Frames of half a second or more, such as a stall, are not counted as play.
    if (delta < 0.5f)
        m_LevelDuration += delta;
    double now = Engine::Time::Now();
    // Limits writes to one per interval, so the saved duration can trail m_LevelDuration by about
    // 15 seconds.
    if (now - m_LastDurationSaveTime > c_LevelDurationRefreshFrequency)
    {
        m_LastDurationSaveTime = now;
        if (m_SaveManager)
            m_SaveManager->SetGameplayDuration(m_LevelDuration);
    }
    if (!m_PopUpDisplayed && m_LevelDuration >= m_RateDelay)
    {
        // A refused request leaves the flag false, so it is tried again next frame. The save is
        // marked only once the request succeeded.
        m_PopUpDisplayed = Engine::RatePopup::RequestShow();
        if (m_PopUpDisplayed && m_SaveManager)
            m_SaveManager->SetRatingPopupAlreadySeen();
    }
}

void GameManager::OnGamePhaseChanged(GamePhase, GamePhase _newPhase)
{
    SaveManager* save = m_SaveManager.Get();
    switch (_newPhase)
    {
    case GamePhase::MAIN_MENU:
    {
        int level = PlayedLevel();
        if (SoundManager* sound = m_SoundManager.Get())
            sound->PlayLoop(MusicOf(level));
        SetFog(m_InGameFogRange, true);
        if (MainMenuView* menu = m_MainMenuView.Get())
        {
            menu->SetPlanetName(GetPlanetName(level - 1));
            menu->EnableEscapeGoal(true);
            Level* currentLevel = Level::Instance();
            int workers = currentLevel ? currentLevel->GetWorkerCount() : 0;
            if (workers > 0)
                menu->EnableSaveGoal(true, workers);
            if (m_CurrentLevelData)
                menu->SetPlanetIcon(m_CurrentLevelData->m_PlanetIcon);
        }
        // Play time carries on from the save, so it adds up over sessions; it restarts at 0 when
        // no gameplay was recorded.
        m_LevelDuration = save && save->IsGameplayStarted() ? save->GetGameplayDuration() : 0.f;
        break;
    }
    case GamePhase::GAME:
        m_IsPlaying = true;
        if (save && !save->IsGameplayStarted())
            save->SetGameplayStarted();
        break;
    case GamePhase::LAUNCH:
    {
        m_IsPlaying = false;
        // Kept for GetNextLevel and OnDestroySpecific, before the save moves on to the next level.
        m_FinishedLevel = PlayedLevel();
        if (save)
            save->GoToNextLevel();
        break;
    }
    // The level is removed before the map takes its place, and the fog then uses a fixed range
    // that ignores the zoom.
    case GamePhase::META_VIEW:
        if (CircleManager* circles = m_CircleManager.Get())
            circles->Clear();
        if (Engine::GameObject* level = m_CurrentLevel.Get())
            Engine::Destroy(level);
        CreateMetaView();
        SetFog(m_MetaFogRange, false);
        break;
    case GamePhase::START_TRANSITION:
    case GamePhase::WAITING_TO_LAUNCH:
        break;
    }
}
