/*
 * Turns zone payments into bubble levels. Awake restores a saved spot or leaves it waiting for
 * Revive, which opens the first zone. A payment reaches OnCurrencyValidated, which picks Inflate
 * or LevelUp; both update the level, open the next zone and save at once, while GrowCircle plays
 * the camera move and the growth over the following seconds. m_InflateLevel indexes m_Levels and
 * means something only once m_IsInflated is set.
 */
#include "revival/BubbleSpot.h"

#include "camera/MainCamera.h"
#include "economy/EconomyLinks.h"
#include "economy/NeedCurrency.h"
#include "frame/SaveManager.h"
#include "oxygen/Circle.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/device/RatePopup.h"
#include "platform/render/scene/ParticleEmitter.h"
#include "revival/RevivalLinks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using namespace Engine;

REGISTER_COMPONENT(BubbleSpot);

namespace
{
// The start radius handed to the first growth: the circle is resized once the target radius times
// the curve value exceeds it.
constexpr float c_InflateFromRadius = 0.1f;
constexpr float c_ZoomOutLead = 1.f;    // seconds the camera zooms out before the circle grows
constexpr float c_RateEventDelay = 2.f; // after the zoom-in starts
constexpr const char* c_RateEventName = "bubble inflated";
} // namespace

void BubbleSpot::SpotLevel::Reflect(Reflector& _R)
{
    _R.Field("m_NeedCurrency", m_NeedCurrency);
    _R.Field("m_InflateRadius", m_InflateRadius);
    _R.Field("m_CenterTr", m_CenterTr);
}

void BubbleSpot::Reflect(Reflector& _R)
{
    Revivable::Reflect(_R);
    _R.Field("m_NormalModel", m_NormalModel);
    _R.Field("m_TouchedModel", m_TouchedModel);
    _R.Field("m_CirclePrefab", m_CirclePrefab);
    _R.Field("m_InflatedAtStart", m_InflatedAtStart);
    _R.Field("m_Levels", m_Levels);
    _R.Field("m_CircleGrowDuration", m_CircleGrowDuration);
    _R.Field("m_CircleGrowCurve", m_CircleGrowCurve);
    _R.Field("m_ExtendFX", m_ExtendFX);
    _R.Field("m_NeedToTrack", m_NeedToTrack);
    _R.Field("m_TrackingKey", m_TrackingKey);
}

// Reports the first problem only. The level list must not be empty because Inflate and Awake index
// it directly.
std::string BubbleSpot::Validate() const
{
    if (!m_CirclePrefab)
        return "m_CirclePrefab: a bubble spot needs the template of its circle";
    if (m_Levels.empty())
        return "m_Levels: a bubble spot needs at least one level";
    for (size_t i = 0; i < m_Levels.size(); ++i)
    {
        const std::string where = "m_Levels[" + std::to_string(i) + "]";
        if (!m_Levels[i].m_NeedCurrency)
            return where + ".m_NeedCurrency: every level needs the zone that pays for it";
        // Zero would leave the circle at the template's radius; the registry cannot draw that.
        if (!(m_Levels[i].m_InflateRadius > 0.f))
            return where + ".m_InflateRadius: a circle needs a radius above 0";
    }
    // Zero is accepted; NaN fails the comparison and is rejected.
    if (!(m_CircleGrowDuration >= 0.f))
        return "m_CircleGrowDuration: a duration cannot be negative";
    return {};
}

void BubbleSpot::Awake()
{
    Revivable::Awake();
    m_Level = FindObjectOfType<ILevelSteps>();
    m_MainCamera = MainCamera::Instance();
    m_ProgressionView = FindObjectOfType<IGrowthHud>();
    // Only the open level's pad shows: the ones paid and the ones ahead stay hidden.
    for (SpotLevel& level : m_Levels)
        if (NeedCurrency* zone = level.m_NeedCurrency.Get())
        {
            zone->GetGameObject()->SetActive(false);
            zone->SetEnabled(false);
        }
    if (m_Levels.empty())
        return;
    const int count = int(m_Levels.size());
    // 0 stands for nothing saved, which is why levels are stored plus one. The position is part of
    // the key, so a spot moved in the scene no longer finds its earlier save.
    const int saved =
        m_SaveManager ? m_SaveManager->GetObjectState(c_SaveKind, GetGameObject()->GetPosition()) : 0;
    int done = 0;
    if (saved != 0)
    {
        // A save from a spot authored with more levels keeps its last one.
        m_InflateLevel = std::clamp(saved - 1, 0, count - 1);
        if (m_InflateLevel != saved - 1)
            Log::Warning(GetGameObject()->GetPath() + ": BubbleSpot: saved level " +
                         std::to_string(saved - 1) + " is past its last level " + std::to_string(count - 1));
        m_IsInflated = true;
        // After the last level this index is past the end, and OpenZone then does nothing.
        OpenZone(m_InflateLevel + 1);
        done = m_InflateLevel + 1;
    }
    else if (m_InflatedAtStart)
    {
        // Level 0 is granted without payment and saved right away, so the next load takes the
        // restore branch above.
        m_IsInflated = true;
        OpenZone(1);
        SaveLevel();
        done = 1;
    }
    // Runs for both branches: the circle gets its full radius here, with no growth sequence,
    // effect or onInflate event.
    if (m_IsInflated)
        if (Circle* circle = CreateCircle(GetLevelCenter(m_InflateLevel)))
            circle->SetRadius(m_Levels[size_t(m_InflateLevel)].m_InflateRadius);
    ShowTouchedModel(m_IsInflated);
    // done counts the levels reached, not the index: a spot restored at level 1 of three registers
    // 2 of 3. Later growths add theirs through UnlockStep.
    if (ILevelSteps* level = m_Level.Get())
        level->RegisterSteps(done, count);
}

void BubbleSpot::Revive(bool _Immediate)
{
    // Taken before the base call, which may change m_IsRevived. A repeated revival therefore does
    // not open the zone again, and an inflated spot keeps the zone that Awake opened.
    const bool wasRevived = m_IsRevived;
    Revivable::Revive(_Immediate);
    if (!wasRevived && !m_IsInflated)
        OpenZone(0);
}

// An index outside the list is ignored, so callers can pass the next level without checking that
// it exists.
void BubbleSpot::OpenZone(int _Level)
{
    if (_Level < 0 || _Level >= int(m_Levels.size()))
        return;
    NeedCurrency* zone = m_Levels[size_t(_Level)].m_NeedCurrency.Get();
    if (!zone)
        return;
    zone->GetGameObject()->SetActive(true);
    zone->SetEnabled(true);
    // Replaces the previous subscription, so the spot listens to one zone at a time.
    m_ZoneSubscription = zone->onValidated.Subscribe([this] { OnCurrencyValidated(); });
}

// Unlike OpenZone this does not check the index, so the caller must pass an existing level.
void BubbleSpot::CloseZone(int _Level)
{
    if (NeedCurrency* zone = m_Levels[size_t(_Level)].m_NeedCurrency.Get())
    {
        zone->GetGameObject()->SetActive(false);
        zone->SetEnabled(false);
    }
}

void BubbleSpot::OnCurrencyValidated()
{
    // Dropped first because OpenZone leaves the old subscription in place when there is no further
    // zone.
    m_ZoneSubscription = {};
    if (m_IsInflated)
        LevelUp();
    else
        Inflate();
}

// The state, the zones and the save are settled before the growth has played, so leaving in the
// middle of it loses nothing: the next load shows level 0 at full size.
void BubbleSpot::Inflate()
{
    m_InflateLevel = 0;
    m_IsInflated = true;
    CloseZone(0);
    OpenZone(1);
    SaveLevel();
    ShowTouchedModel(true);
    const glm::vec3 here = GetGameObject()->GetPosition();
    // The circle is born at the spot itself and moves to the centre of level 0 as it grows. If the
    // template has no Circle, the sequence still runs its camera and HUD steps.
    CreateCircle(here);
    m_Growth =
        StartSequence(GrowCircle(here, GetLevelCenter(0), c_InflateFromRadius, m_Levels[0].m_InflateRadius));
    Track(0);
    onInflate.Invoke(0);
}

void BubbleSpot::LevelUp()
{
    if (m_InflateLevel + 1 >= int(m_Levels.size()))
        return; // the last level listens to no zone
    // Raised first, so that the growth, the zones, the save and the event all use the new level.
    // Going from 0 to 1 grows from the values of level 0 to those of level 1, closes zone 1 and
    // opens zone 2.
    const int level = ++m_InflateLevel;
    m_Growth = StartSequence(GrowCircle(GetLevelCenter(level - 1), GetLevelCenter(level),
                                        m_Levels[size_t(level - 1)].m_InflateRadius,
                                        m_Levels[size_t(level)].m_InflateRadius));
    CloseZone(level);
    OpenZone(level + 1);
    SaveLevel();
    Track(level);
    onInflate.Invoke(level);
}

void BubbleSpot::ShowTouchedModel(bool _Touched)
{
    if (GameObject* normal = m_NormalModel.Get())
        normal->SetActive(!_Touched);
    if (GameObject* touched = m_TouchedModel.Get())
        touched->SetActive(_Touched);
}

// Returns null, after logging an error, when the template yields no Circle. On success
// m_CircleInstance refers to the new one, which the growth looks up on each tween step.
Circle* BubbleSpot::CreateCircle(const glm::vec3& _Position)
{
    GameObject* go = Instantiate(m_CirclePrefab, _Position, glm::quat(1.f, 0.f, 0.f, 0.f), GetGameObject());
    Circle* circle = go ? go->GetComponent<Circle>() : nullptr;
    if (!circle)
    {
        Log::Error(GetGameObject()->GetPath() + ": BubbleSpot: m_CirclePrefab: the template " +
                   m_CirclePrefab.GetPath() + " has no Circle");
        return nullptr;
    }
    go->SetName("Circle_" + GetGameObject()->GetName());
    circle->Init(false, false);
    m_CircleInstance = circle;
    return circle;
}

// The index must be valid. A level without its own centre object uses the spot's position.
glm::vec3 BubbleSpot::GetLevelCenter(int _Level) const
{
    if (const GameObject* centre = m_Levels[size_t(_Level)].m_CenterTr.Get())
        return centre->GetPosition();
    return GetGameObject()->GetPosition();
}

void BubbleSpot::SaveLevel()
{
    if (SaveManager* save = m_SaveManager.Get())
        save->SetObjectState(c_SaveKind, GetGameObject()->GetPosition(), m_InflateLevel + 1);
}

// The event name is the key and the level, so a key of "spot" at level 1 sends "spot_1". Restoring
// a save does not come through here and sends nothing.
void BubbleSpot::Track(int _Level)
{
    if (!m_NeedToTrack)
        return;
    if (IProgressionTracker* tracker = m_TrackingManager.Get())
        tracker->SendProgressionEvent(m_TrackingKey + "_" + std::to_string(_Level));
}

// Parameters are taken by value because the sequence outlives the call that started it. The HUD
// buttons are off from here until the zoom-in reports its end.
Sequence BubbleSpot::GrowCircle(glm::vec3 _FromPos, glm::vec3 _ToPos, float _FromRadius, float _ToRadius)
{
    if (IGrowthHud* hud = m_ProgressionView.Get())
        hud->EnableButtons(false);
    if (MainCamera* camera = m_MainCamera.Get())
        camera->ZoomOut();
    co_await WaitSeconds(c_ZoomOutLead);
    PlayExtendFX(_ToRadius);
    // Counts the step as the growth begins, not when the payment arrives, one second earlier.
    if (ILevelSteps* level = m_Level.Get())
        level->UnlockStep();
    co_await Tween(m_CircleGrowDuration,
                   [this, _FromPos, _ToPos, _FromRadius, _ToRadius](float _T)
                   {
                       Circle* circle = m_CircleInstance.Get();
                       if (!circle)
                           return;
                       // Clamped, so a curve that overshoots cannot push the circle past its
                       // target place or radius.
                       const float c = Clamp01(m_CircleGrowCurve.Evaluate(_T));
                       circle->GetGameObject()->SetPosition(_FromPos + (_ToPos - _FromPos) * c);
                       // Never shrinks: the registry refreshes only once it grows past the old radius.
                       if (_ToRadius * c > _FromRadius)
                           circle->SetRadius(_ToRadius * c);
                   });
    // Sets the exact target, whatever value the curve ended on and even when the target is not
    // larger than the start radius.
    if (Circle* circle = m_CircleInstance.Get())
        circle->SetRadius(_ToRadius);
    // The zoom may end after the spot is gone (the planet is left meanwhile).
    Ref<BubbleSpot> self(this);
    auto onZoomDone = [self]
    {
        if (BubbleSpot* spot = self.Get())
            spot->OnZoomDone();
    };
    // Without a camera the callback runs directly; otherwise the HUD buttons would stay disabled.
    if (MainCamera* camera = m_MainCamera.Get())
        camera->ZoomIn(onZoomDone);
    else
        onZoomDone();
    // This wait belongs to the sequence, so IsGrowing stays true through it: about 5 seconds in
    // all with the default growth of 2.
    co_await WaitSeconds(c_RateEventDelay);
    RatePopup::CountCustomEvent(c_RateEventName);
}

void BubbleSpot::PlayExtendFX(float _ToRadius)
{
    if (!m_ExtendFX)
        return;
    GameObject* fx = Instantiate(m_ExtendFX, GetGameObject()->GetPosition(), glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!fx)
        return;
    for (ParticleEmitter* emitter : fx->GetComponentsInChildren<ParticleEmitter>())
    {
        // Each particle lives exactly as long as the circle grows and follows the same curve,
        // which keeps the two in step.
        emitter->EditSettings().m_Lifetime = glm::vec2(m_CircleGrowDuration);
        // The size is the target diameter plus 2, so a radius of 6 gives 14.
        emitter->SetSizeOverLifetime(m_CircleGrowCurve, 2.f * _ToRadius + 2.f);
    }
}

void BubbleSpot::OnZoomDone()
{
    if (IGrowthHud* hud = m_ProgressionView.Get())
        hud->EnableButtons(true);
}

// The level reads 0 both before inflation and at the first level; "inflated" tells them apart. The
// radius is the circle's current one, so it can lie between two levels during a growth, and is 0
// without a circle.
void BubbleSpot::WriteState(nlohmann::json& _Entry) const
{
    Revivable::WriteState(_Entry);
    _Entry["level"] = m_InflateLevel;
    _Entry["levels"] = m_Levels.size();
    const Circle* circle = m_CircleInstance.Get();
    _Entry["radius"] = circle ? circle->GetRadius() : 0.f;
    _Entry["inflated"] = m_IsInflated;
}
