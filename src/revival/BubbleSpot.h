// BubbleSpot: a place where a bubble is born. Paying its level-0 need zone inflates it: an oxygen
// circle grows out of it while the camera zooms out. Each further zone paid raises it one level and
// grows (and may move) the circle. Only the zone of the next level is open at a time. The level
// reached is saved (object state "BubbleSpot" = level + 1 once inflated), and a restored spot shows
// its circle at the saved size at once, without replaying the growth. Every level is one progression
// step of the level.
//
//   {"type": "BubbleSpot", "m_CirclePrefab": "Oxygen/Circle", "m_NormalModel": "Normal",
//    "m_TouchedModel": "Touched", "m_CircleGrowDuration": 2, "m_CircleGrowCurve": "easeInOut",
//    "m_Levels": [{"m_NeedCurrency": "Zone0", "m_InflateRadius": 6},
//                 {"m_NeedCurrency": "Zone1", "m_InflateRadius": 9, "m_CenterTr": "Centre1"}]}
#pragma once

#include "platform/content/Content.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"
#include "revival/Revivable.h"

#include <string>
#include <vector>

class Circle;
class IGrowthHud;
class ILevelSteps;
class MainCamera;
class NeedCurrency;

class BubbleSpot : public Revivable
{
public:
    static constexpr const char* c_SaveKind = "BubbleSpot";

    // One level of the spot (authored).
    struct SpotLevel
    {
        Engine::Ref<NeedCurrency> m_NeedCurrency;   // paying it reaches this level
        float m_InflateRadius = 1.f;                // the circle's radius at this level
        Engine::Ref<Engine::GameObject> m_CenterTr; // the circle's centre here; absent: the spot

        void Reflect(Engine::Reflector& _R);
    };

    // The new level, each time the spot inflates or levels up.
    Engine::Event<int> onInflate;

    // Authored.
    Engine::Ref<Engine::GameObject> m_NormalModel;  // before inflation
    Engine::Ref<Engine::GameObject> m_TouchedModel; // once inflated
    Engine::TemplateRef m_CirclePrefab;
    bool m_InflatedAtStart = false;
    std::vector<SpotLevel> m_Levels;
    float m_CircleGrowDuration = 2.f;
    Engine::AnimationCurve m_CircleGrowCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::TemplateRef m_ExtendFX; // may be absent
    bool m_NeedToTrack = false;
    std::string m_TrackingKey;

    // The base revival, then the level-0 zone opens on a spot not inflated yet.
    void Revive(bool _Immediate) override;
    int GetInflateLevel() const { return m_InflateLevel; }
    bool IsInflated() const { return m_IsInflated; }
    Circle* GetCircle() const { return m_CircleInstance.Get(); }
    bool IsGrowing() const { return IsRunning(m_Growth); }

    // --- IStateObject: the revivable's fields plus "level", "levels", "radius", "inflated" ----------
    const char* GetStateKind() const override { return c_SaveKind; }
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;

private:
    void OnCurrencyValidated();
    void Inflate();
    void LevelUp();
    // Opens the zone of level _Level (when there is one) and listens to it.
    void OpenZone(int _Level);
    void CloseZone(int _Level);
    void ShowTouchedModel(bool _Touched);
    // A new circle under the spot at _Position; restored spots pass their level's radius.
    Circle* CreateCircle(const glm::vec3& _Position);
    glm::vec3 GetLevelCenter(int _Level) const;
    void Track(int _Level);
    void SaveLevel();
    Engine::Sequence GrowCircle(glm::vec3 _FromPos, glm::vec3 _ToPos, float _FromRadius, float _ToRadius);
    void PlayExtendFX(float _ToRadius);
    void OnZoomDone();

    bool m_IsInflated = false;
    int m_InflateLevel = 0;
    Engine::Ref<Circle> m_CircleInstance;
    Engine::Ref<ILevelSteps> m_Level;
    Engine::Ref<MainCamera> m_MainCamera;
    Engine::Ref<IGrowthHud> m_ProgressionView;
    Engine::Subscription m_ZoneSubscription; // the zone listened to, if any
    Engine::SequenceHandle m_Growth;
};
