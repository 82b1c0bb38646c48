/*
 * Takes the ship from its full payment to its departure by way of the game phases. OnNeedValidated
 * leads to CheckValidation, which asks for WAITING_TO_LAUNCH once the worker goal is met too. The
 * later change to LAUNCH, heard through the phase subscription, starts the Takeoff coroutine,
 * which ends by asking for META_VIEW. GetShipState condenses phase, takeoff and repair into one
 * word for the state dump.
 */
#include "revival/Revivable_SpaceShip.h"

#include "economy/EconomyLinks.h"
#include "frame/FSMManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/StateDump.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/scene/MeshRenderer.h"
#include "revival/RevivalLinks.h"

#include <nlohmann/json.hpp>

#include <cmath>

using namespace Engine;

REGISTER_COMPONENT(Revivable_SpaceShip);

void Revivable_SpaceShip::Reflect(Reflector& _R)
{
    Revivable_Repairable::Reflect(_R);
    _R.Field("m_TakeoffAnimator", m_TakeoffAnimator);
    _R.Field("m_TakeoffDuration", m_TakeoffDuration);
    _R.Field("m_TakeoffHeight", m_TakeoffHeight);
    _R.Field("m_TakeoffCurve", m_TakeoffCurve);
    _R.Field("m_GroundEffect", m_GroundEffect);
    _R.Field("m_FogClearZonePrefab", m_FogClearZonePrefab);
    _R.Field("m_FogClearZoneRadius", m_FogClearZoneRadius);
    _R.Field("m_FogClearZoneThickness", m_FogClearZoneThickness);
}

std::string Revivable_SpaceShip::Validate() const
{
    if (std::string error = Revivable_Repairable::Validate(); !error.empty())
        return error;
    // The negated form refuses NaN as well as negative values.
    if (!(m_TakeoffDuration >= 0.f))
        return "m_TakeoffDuration: the rise's seconds, at least 0";
    if (!std::isfinite(m_TakeoffHeight))
        return "m_TakeoffHeight: a finite height";
    if (!(m_FogClearZoneRadius >= 0.f) || !(m_FogClearZoneThickness >= 0.f))
        return "m_FogClearZoneRadius, m_FogClearZoneThickness: at least 0";
    return {};
}

void Revivable_SpaceShip::Awake()
{
    Revivable_Repairable::Awake();
    m_FSMManager = FSMManager::Instance();
    m_ProgressionView = FindObjectOfType<IWorkerHud>();
    m_Level = FindObjectOfType<IWorkerGoal>();
    if (m_FogClearZonePrefab)
    {
        glm::vec3 center = GetGameObject()->GetPosition();
        // The zone is centred at height 0 whatever the ship's own height.
        center.y = 0.f;
        // m_Level is held as an interface, so a cast is needed to reach its game object; without a
        // level the zone is created with no parent.
        auto* level = dynamic_cast<Component*>(m_Level.Get());
        m_FogClearZone = Instantiate(m_FogClearZonePrefab, center, glm::quat(1.f, 0.f, 0.f, 0.f),
                                     level ? level->GetGameObject() : nullptr);
        if (GameObject* zone = m_FogClearZone.Get())
            if (IFogClearZone* clear = zone->GetComponent<IFogClearZone>())
                clear->Init(center, m_FogClearZoneRadius, m_FogClearZoneThickness);
    }
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase _New)
                                                                   { OnGamePhaseChanged(_New); });
}

glm::vec3 Revivable_SpaceShip::GetGoalPosition() const
{
    return GetGameObject()->GetPosition();
}

void Revivable_SpaceShip::OnNeedValidated()
{
    Revivable_Repairable::OnNeedValidated();
    // Set before CheckValidation, which returns early while IsValidated() is false.
    m_IsValidated = true;
    CheckValidation();
}

void Revivable_SpaceShip::CheckValidation()
{
    if (!IsValidated())
        return;
    const IWorkerGoal* level = m_Level.Get();
    // A missing level counts as a goal already met, so the launch is not held up. With the goal
    // unmet the phase stays as it is and only the HUD pulses.
    if (!level || level->IsWorkerGoalValidated())
    {
        if (FSMManager* fsm = m_FSMManager.Get())
            fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    }
    else if (IWorkerHud* hud = m_ProgressionView.Get())
        hud->PlayWorkerPulse({1.f, 0.f, 0.f, 1.f});
}

void Revivable_SpaceShip::OnGamePhaseChanged(GamePhase _NewPhase)
{
    // A non-null handle means a takeoff is running, so a repeated LAUNCH does not start a second
    // one.
    if (_NewPhase == GamePhase::LAUNCH && m_Takeoff.IsNull())
        m_Takeoff = StartSequence(Takeoff());
}

Sequence Revivable_SpaceShip::Takeoff()
{
    // The steps run strictly one after another: delay, animator trigger, ground fade, rise.
    // Without a ground material the fade is skipped and the rise follows the trigger directly.
    co_await WaitSeconds(c_TakeoffDelay);
    if (Animator* animator = m_TakeoffAnimator.Get())
        animator->SetTrigger("End");

    if (MeshRenderer* ground = m_GroundEffect.Get())
        if (Material* material = ground->GetMaterial())
        {
            const glm::vec4 from = material->GetColour("_Color");
            // Same colour with alpha 0, so only the opacity changes.
            const glm::vec4 to(glm::vec3(from), 0.f);
            // The duration is the inverse of the speed: a speed of 2 would fade in half a second.
            co_await Tween(1.f / c_GroundFadeSpeed, [material, from, to](float _T)
                           { material->SetColour("_Color", glm::mix(from, to, _T)); });
        }

    GameObject* self = GetGameObject();
    // Read after the fade, so the rise starts from wherever the ship stands by then. The tween may
    // capture these locals by reference because they live in the coroutine's frame while it waits.
    const glm::vec3 from = self->GetPosition();
    const glm::vec3 to = from + glm::vec3(0.f, m_TakeoffHeight, 0.f);
    // Whatever the curve's end value, the rise ends exactly at the top.
    co_await Tween(
        m_TakeoffDuration, [&](float _T)
        { self->SetPosition(_T >= 1.f ? to : glm::mix(from, to, Clamp01(m_TakeoffCurve.Evaluate(_T)))); });
    // Cleared before the phase change, so that anything reacting to META_VIEW finds no takeoff in
    // progress.
    m_Takeoff = {};
    if (FSMManager* fsm = m_FSMManager.Get())
        fsm->ChangePhase(GamePhase::META_VIEW);
}

const char* Revivable_SpaceShip::GetShipState() const
{
    const FSMManager* fsm = m_FSMManager.Get();
    // Without a phase manager the main menu stands in, which leaves the answer to the takeoff,
    // repair and revival checks.
    const GamePhase phase = fsm ? fsm->CurrentPhase : GamePhase::MAIN_MENU;
    // Tested before the phase because the takeoff begins in LAUNCH, which would otherwise report
    // WAITING_TO_LAUNCH.
    if (IsTakingOff())
        return "TAKEOFF";
    if (phase == GamePhase::WAITING_TO_LAUNCH || phase == GamePhase::LAUNCH)
        return "WAITING_TO_LAUNCH";
    // Tested before m_IsRevived, since a repaired ship is normally revived as well and the later
    // stage must win.
    if (IsValidated())
        return "REPAIRED";
    return m_IsRevived ? "REVIVED" : "DEAD";
}

// Null once the level is gone (the planet map).
REGISTER_STATE_SECTION(ship,
                       [](nlohmann::json& _Dump)
                       {
                           // Searched for at every dump, so no pointer to an earlier level's ship
                           // is kept.
                           const Revivable_SpaceShip* ship = FindObjectOfType<Revivable_SpaceShip>();
                           _Dump["ship"] = ship ? nlohmann::json{{"repaired", ship->IsValidated()},
                                                                 {"state", ship->GetShipState()}}
                                                : nlohmann::json(nullptr);
                       });
