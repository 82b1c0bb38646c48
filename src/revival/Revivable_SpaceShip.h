// Revivable_SpaceShip: the level's spaceship, a repairable. Once repaired, and with every worker of
// the level rescued, it moves the game to WAITING_TO_LAUNCH (the astronaut walks in by itself); with
// workers missing it refuses and flashes the HUD's worker counter red. On LAUNCH it takes off: a
// pause, the "End" trigger, the ground effect fading, the rise along its curve; then META_VIEW. It
// keeps a fog-clearing zone around itself from the start, so it is seen from afar.
//
//   {"type": "Revivable_SpaceShip", "m_NeedCurrency": "Repair", "m_TakeoffAnimator": "Model",
//    "m_TakeoffDuration": 2.5, "m_TakeoffHeight": 30, "m_GroundEffect": "Pad",
//    "m_FogClearZonePrefab": "Oxygen/FogClearZone", "m_FogClearZoneRadius": 5}
#pragma once

#include "frame/GamePhase.h"
#include "frame/IGoalMarker.h"
#include "platform/content/Content.h"
#include "platform/core/Curve.h"
#include "revival/Revivable_Repairable.h"

namespace Engine
{
class Animator;
class MeshRenderer;
} // namespace Engine
class FSMManager;
class IWorkerGoal;
class IWorkerHud;

class Revivable_SpaceShip : public Revivable_Repairable, public IGoalMarker
{
public:
    static constexpr float c_TakeoffDelay = 0.5f;
    static constexpr float c_GroundFadeSpeed = 2.f; // the fade lasts half a second

    // Authored.
    Engine::Ref<Engine::Animator> m_TakeoffAnimator; // may be absent
    float m_TakeoffDuration = 2.f;
    float m_TakeoffHeight = 30.f;
    Engine::AnimationCurve m_TakeoffCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::Ref<Engine::MeshRenderer> m_GroundEffect; // may be absent
    Engine::TemplateRef m_FogClearZonePrefab;         // may be absent
    float m_FogClearZoneRadius = 6.f;
    float m_FogClearZoneThickness = 2.f;

    // Paid in this load, or restored as repaired.
    bool IsValidated() const { return m_IsValidated || m_IsRepaired; }
    // Starts the wait for launch when the ship is validated and every worker rescued; otherwise,
    // once validated, flashes the worker counter. Called on payment and by the astronaut entering
    // the need zone.
    void CheckValidation();
    // The take-off runs (LAUNCH until META_VIEW).
    bool IsTakingOff() const { return !m_Takeoff.IsNull(); }
    // DEAD, REVIVED, REPAIRED, WAITING_TO_LAUNCH or TAKEOFF, for the state dump.
    const char* GetShipState() const;

    // --- IGoalMarker --------------------------------------------------------------------------------
    glm::vec3 GetGoalPosition() const override;
    bool IsGoalValidated() const override { return IsValidated(); }

    void OnNeedValidated() override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;

private:
    void OnGamePhaseChanged(GamePhase _NewPhase);
    Engine::Sequence Takeoff();

    Engine::Ref<FSMManager> m_FSMManager;
    Engine::Ref<IWorkerHud> m_ProgressionView;
    Engine::Ref<IWorkerGoal> m_Level;
    Engine::Ref<Engine::GameObject> m_FogClearZone;
    Engine::Subscription m_PhaseSubscription;
    Engine::SequenceHandle m_Takeoff;
    bool m_IsValidated = false;
};
