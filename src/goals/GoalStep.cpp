/*
 * Runs the life of a goal step: CheckBegin waits for every begin condition, Begin marks the step
 * as started and tells the tracker, and End saves the goal and raises onStepReached. In between, a
 * step can send the camera on a pan, which waits while the player is at the desk and is dropped
 * when the joystick is pushed; Update handles both cases. The lookups at the end cache scene
 * objects and may return null, so callers test them.
 */
#include "goals/GoalStep.h"

#include "camera/MainCamera.h"
#include "economy/EconomyLinks.h"
#include "frame/SaveManager.h"
#include "goals/GoalCondition.h"
#include "goals/GoalLinks.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "player/Player.h"
#include "player/PlayerStack.h"
#include "player/input/VisualJoystick.h"
#include "services/TrackerManager.h"

using namespace Engine;

namespace
{
constexpr const char* c_KindPrefix = "GoalStep_";

// Searches the scene only while the cached reference is empty. A result that is missing is not
// remembered, so each call searches again until the object exists.
template <class T> T* Lookup(Ref<T>& _Cache)
{
    if (!_Cache)
        _Cache = FindObjectOfType<T>();
    return _Cache.Get();
}
} // namespace

void GoalStep::Reflect(Reflector& _R)
{
    _R.Field("m_BeginConditions", m_BeginConditions);
    _R.Field("m_IsTuto", m_IsTuto);
}

void GoalStep::Awake()
{
    m_MainCamera = MainCamera::Instance();
    m_SaveManager = SaveManager::Instance();
}

std::string GoalStep::GetKindName() const
{
    std::string name = TypeNameOf(*this);
    // The search is tied to position 0, so only a leading prefix is cut: "GoalStep_Build" gives
    // "Build", and a name without the prefix is returned whole.
    return name.rfind(c_KindPrefix, 0) == 0 ? name.substr(std::string(c_KindPrefix).size()) : name;
}

bool GoalStep::IsReached() const
{
    const SaveManager* save = m_SaveManager.Get();
    // The object's name is the key in the save, the same one End writes. Renaming the object loses
    // its saved progress, and two steps with one name would share it.
    return save && save->IsGoalReached(GetGameObject()->GetName());
}

// --- Beginning and end -------------------------------------------------------------------------

void GoalStep::CheckBegin()
{
    if (m_BeginConditions.empty())
    {
        Begin();
        return;
    }
    // Starts the count afresh and drops earlier subscriptions, so a repeated call can't count a
    // condition twice. The slots match m_BeginConditions by index.
    m_ValidatedConditionCount = 0;
    m_ConditionSubscriptions.clear();
    m_ConditionSubscriptions.resize(m_BeginConditions.size());
    // Subscribed all first: a condition may validate inside its own CheckBegin.
    for (size_t i = 0; i < m_BeginConditions.size(); ++i)
        if (GoalCondition* condition = m_BeginConditions[i].Get())
            m_ConditionSubscriptions[i] = condition->onConditionValidated.Subscribe(
                [this](GoalCondition* _Condition) { OnConditionValidated(_Condition); });
    for (const Ref<GoalCondition>& ref : m_BeginConditions)
    {
        GoalCondition* condition = ref.Get();
        if (!condition)
            OnConditionValidated(nullptr); // gone with its object: nothing left to wait for
        else
            condition->CheckBegin();
    }
}

void GoalStep::OnConditionValidated(GoalCondition* _Condition)
{
    // Releases the slot of this condition, so that raising its event again doesn't add to the
    // count.
    for (size_t i = 0; i < m_BeginConditions.size(); ++i)
        if (m_BeginConditions[i].Get() == _Condition)
            m_ConditionSubscriptions[i].Reset();
    // With three conditions of which one is gone, the missing one counts 1 and the other two bring
    // it to 3, which begins the step. Testing for equality makes that happen only at the last one.
    if (++m_ValidatedConditionCount == int(m_BeginConditions.size()))
        Begin();
}

void GoalStep::Begin()
{
    m_IsStarted = true;
    TrackerManager* tracker = Lookup(m_TrackerManager);
    const std::string& name = GetGameObject()->GetName();
    if (m_IsTuto)
    {
        // Remembers the play time at the start, so End can report how long the tutorial step took.
        const ITrackedGame* clock = Lookup(m_PlayClock);
        m_BeginTime = clock ? clock->GetLevelDuration() : 0.f;
        if (tracker)
            tracker->SendTutoEvent(name, true, m_BeginTime);
    }
    if (tracker)
        tracker->StartMissionEvent(name);
}

void GoalStep::End()
{
    m_IsStarted = false;
    // A pan still waiting for the desk to close is dropped here, and its end callback is never
    // run.
    m_IsPendingPanCam = false;
    m_PendingPan = {};
    TrackerManager* tracker = Lookup(m_TrackerManager);
    if (tracker && m_IsTuto)
    {
        // A step begun at 120 s and ended at 150 s of play time reports 30 s.
        const ITrackedGame* clock = Lookup(m_PlayClock);
        tracker->SendTutoEvent(GetGameObject()->GetName(), false,
                               (clock ? clock->GetLevelDuration() : 0.f) - m_BeginTime);
    }
    if (tracker)
        tracker->EndMissionEvent();
    // Saved before onStepReached is raised, so listeners that look at the save find this goal
    // recorded.
    if (SaveManager* save = m_SaveManager.Get())
        save->ReachGoal(GetGameObject()->GetName());
    onStepReached.Invoke(this);
}

// --- Camera pans -------------------------------------------------------------------------------

void GoalStep::PlayPanCamera(GameObject* _OriginTr, GameObject* _TargetTr, float _StartDelay, float _EndDelay,
                             float _Duration, std::function<void()> _OnEnded)
{
    // At the desk the pan is stored and Update starts it once the player has left. There is one
    // slot, so a later request replaces an earlier one.
    if (!IsDeskOpened())
    {
        StartPan(_OriginTr, _TargetTr, _StartDelay, _EndDelay, _Duration, std::move(_OnEnded));
        return;
    }
    m_PendingPan.m_Origin = _OriginTr;
    m_PendingPan.m_Target = _TargetTr;
    m_PendingPan.m_StartDelay = _StartDelay;
    m_PendingPan.m_EndDelay = _EndDelay;
    m_PendingPan.m_Duration = _Duration;
    m_PendingPan.m_OnEnded = std::move(_OnEnded);
    m_IsPendingPanCam = true;
}

void GoalStep::StartPan(GameObject* _OriginTr, GameObject* _TargetTr, float _StartDelay, float _EndDelay,
                        float _Duration, std::function<void()> _OnEnded)
{
    if (IGoalView* view = GetGoalView())
        view->CanReplayPanCam(false);
    MainCamera* camera = m_MainCamera.Get();
    if (!camera)
    {
        // Without a camera the pan counts as over at once, so whatever waits for its end still
        // goes on.
        if (_OnEnded)
            _OnEnded();
        return;
    }
    // Set before PlayPan, so an end reported during that call would not be overwritten.
    m_IsPanning = true;
    // The camera may outlive this step.
    Ref<GoalStep> self = this;
    camera->PlayPan(_OriginTr, _TargetTr, _StartDelay, _EndDelay, _Duration,
                    [self, onEnded = std::move(_OnEnded)]
                    {
                        GoalStep* step = self.Get();
                        if (!step)
                            return;
                        // Cleared before the callback, which may start another pan that sets the
                        // flag again.
                        step->m_IsPanning = false;
                        if (onEnded)
                            onEnded();
                    });
}

void GoalStep::Update()
{
    if (m_IsPendingPanCam && m_IsStarted && !IsDeskOpened())
    {
        // The flag and the stored pan are cleared before StartPan, since its callback can run at
        // once and may store a new pan that must not be wiped.
        m_IsPendingPanCam = false;
        PendingPan pan = std::move(m_PendingPan);
        m_PendingPan = {};
        StartPan(pan.m_Origin.Get(), pan.m_Target.Get(), pan.m_StartDelay, pan.m_EndDelay, pan.m_Duration,
                 std::move(pan.m_OnEnded));
    }
    // The player takes the astronaut back: the rest of the tour is dropped, the replay stays.
    if (m_IsPanning && IsJoystickPushed())
    {
        // Cleared first, so holding the stick doesn't skip again on the next frame.
        m_IsPanning = false;
        if (MainCamera* camera = m_MainCamera.Get())
            camera->SkipPan();
        if (IGoalView* view = GetGoalView())
            view->CanReplayPanCam(true);
    }
}

bool GoalStep::IsDeskOpened()
{
    const Player* player = GetPlayer();
    // Without a player the desk counts as closed, and pans start straight away.
    return player && player->IsOnDesk();
}

bool GoalStep::IsJoystickPushed()
{
    const CustomPackages::VisualJoystick* joystick = Lookup(m_Joystick);
    // Only a push beyond the player's own minimum counts, so resting a thumb on the stick doesn't
    // end the pan.
    return joystick && glm::length(joystick->GetJoystickPosition()) > Player::c_MinJoystickPush;
}

// --- Fog ---------------------------------------------------------------------------------------

void GoalStep::CreateFogClearZone(const TemplateRef& _Prefab, const glm::vec3& _Center, float _Radius,
                                  float _Thickness)
{
    // A step holds one zone at a time, so the previous one goes first.
    DestroyFogClearZone();
    GameObject* zone = Instantiate(_Prefab, _Center, glm::quat(1, 0, 0, 0));
    IFogClearZone* fog = zone ? zone->GetComponent<IFogClearZone>() : nullptr;
    // The template may fail to create an object or lack the fog component; in the second case the
    // useless object is destroyed again.
    if (!fog)
    {
        Log::Error("[GoalStep] " + GetGameObject()->GetPath() + ": the fog zone template " +
                   _Prefab.GetPath() + " has no fog-clearing zone");
        if (zone)
            Destroy(zone);
        return;
    }
    // Stored only after the check, so DestroyFogClearZone deals with usable zones.
    m_FogClearZone = zone;
    fog->Init(_Center, _Radius, _Thickness);
}

void GoalStep::DestroyFogClearZone()
{
    if (GameObject* zone = m_FogClearZone.Get())
        Destroy(zone);
    m_FogClearZone = nullptr;
}

// --- Lookups -----------------------------------------------------------------------------------

IGoalView* GoalStep::GetGoalView()
{
    return Lookup(m_GoalView);
}

MainCamera* GoalStep::GetMainCamera() const
{
    return m_MainCamera.Get();
}

SaveManager* GoalStep::GetSaveManager() const
{
    return m_SaveManager.Get();
}

IGoalHud* GoalStep::GetGoalHud()
{
    return Lookup(m_GoalHud);
}

IGoalDeskView* GoalStep::GetGoalDeskView()
{
    return Lookup(m_DeskView);
}

Player* GoalStep::GetPlayer()
{
    // Uses the player's own Instance() rather than a scene search, and asks again while the
    // reference is empty.
    if (!m_Player)
        m_Player = Player::Instance();
    return m_Player.Get();
}

GameObject* GoalStep::GetPlayerObject()
{
    Player* player = GetPlayer();
    return player ? player->GetGameObject() : nullptr;
}

// The caller must keep the returned subscription for as long as it wants the calls. Without a
// player or stack it is empty and the handler never runs.
Subscription GoalStep::OnCarriedChanged(std::function<void()> _Handler)
{
    Player* player = GetPlayer();
    PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
    return stack ? stack->onCurrencyChanged.Subscribe(std::move(_Handler)) : Subscription();
}
