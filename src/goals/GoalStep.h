// GoalStep: one task of the level's goal sequence, named by its object (the name is its save key:
// reaching it stores "Goal_" + name in the level save). The level calls CheckBegin on the first step
// not reached; the step begins once all its begin conditions hold, and when it ends it saves itself
// and raises onStepReached, on which the level starts the next one in the same call.
//
// The kinds (GoalStep_*) build on Begin and End, and show the player a place with PlayPanCamera: a
// pan asked while the desk is open waits for the desk to close (a later one replaces it), and a pan
// gives way to the joystick — a push while it runs ends it there, the astronaut free at once, and
// the replay button may be used again.
//
//   {"type": "GoalStep_ZoomOut", "m_IsTuto": true, "m_BeginConditions": ["Conditions/BridgeRevived"]}
#pragma once

#include "platform/content/Content.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace CustomPackages
{
class VisualJoystick;
}
class GoalCondition;
class IGoalDeskView;
class IGoalHud;
class TrackerManager;
class IGoalView;
class ITrackedGame;
class MainCamera;
class Player;
class SaveManager;

class GoalStep : public Engine::Component
{
public:
    Engine::Event<GoalStep*> onStepReached;

    // Authored.
    std::vector<Engine::Ref<GoalCondition>> m_BeginConditions; // all must hold before it begins
    bool m_IsTuto = false;                                     // also sends tutorial events

    // Begins now, or once every begin condition has validated.
    void CheckBegin();
    // Saved as reached in the level save.
    bool IsReached() const;
    // Between its begin and its end.
    bool IsStarted() const { return m_IsStarted; }
    // The kind's name without "GoalStep_" ("CollectCurrency"), for the state dump.
    std::string GetKindName() const;
    // The place the step sends the player to now; null for a step about no place.
    virtual Engine::GameObject* GetTarget() { return nullptr; }

    // Shows the player a place: a one-way camera pan from _OriginTr to _TargetTr, then _OnEnded.
    void PlayPanCamera(Engine::GameObject* _OriginTr, Engine::GameObject* _TargetTr, float _StartDelay,
                       float _EndDelay, float _Duration, std::function<void()> _OnEnded);
    bool IsPendingPanCam() const { return m_IsPendingPanCam; }

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void Update() override;

protected:
    // The base part: every kind calls it first.
    virtual void Begin();
    // The base part: every kind calls it last. Saves the goal and raises onStepReached.
    virtual void End();

    void CreateFogClearZone(const Engine::TemplateRef& _Prefab, const glm::vec3& _Center, float _Radius,
                            float _Thickness);
    void DestroyFogClearZone();

    IGoalView* GetGoalView();
    IGoalHud* GetGoalHud();
    IGoalDeskView* GetGoalDeskView();
    MainCamera* GetMainCamera() const;
    SaveManager* GetSaveManager() const;
    Player* GetPlayer();
    Engine::GameObject* GetPlayerObject();
    // _Handler on every change of what the astronaut carries (nothing without an astronaut).
    Engine::Subscription OnCarriedChanged(std::function<void()> _Handler);

private:
    void OnConditionValidated(GoalCondition* _Condition);
    void StartPan(Engine::GameObject* _OriginTr, Engine::GameObject* _TargetTr, float _StartDelay,
                  float _EndDelay, float _Duration, std::function<void()> _OnEnded);
    bool IsDeskOpened();
    bool IsJoystickPushed();

    struct PendingPan
    {
        Engine::Ref<Engine::GameObject> m_Origin, m_Target;
        float m_StartDelay = 0.f, m_EndDelay = 0.f, m_Duration = 0.f;
        std::function<void()> m_OnEnded;
    };

    bool m_IsStarted = false;
    int m_ValidatedConditionCount = 0;
    std::vector<Engine::Subscription> m_ConditionSubscriptions; // one per begin condition
    Engine::Ref<Engine::GameObject> m_FogClearZone;
    bool m_IsPendingPanCam = false;
    PendingPan m_PendingPan;
    bool m_IsPanning = false; // a pan of this step runs
    float m_BeginTime = 0.f;

    Engine::Ref<MainCamera> m_MainCamera;
    Engine::Ref<IGoalView> m_GoalView;
    Engine::Ref<IGoalHud> m_GoalHud;
    Engine::Ref<IGoalDeskView> m_DeskView;
    Engine::Ref<SaveManager> m_SaveManager;
    Engine::Ref<TrackerManager> m_TrackerManager;
    Engine::Ref<ITrackedGame> m_PlayClock;
    Engine::Ref<Player> m_Player;
    Engine::Ref<CustomPackages::VisualJoystick> m_Joystick;
};
