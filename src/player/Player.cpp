/*
 * Sets up the astronaut, switches its states and answers simple queries about it. Awake caches
 * managers and layer numbers, builds the bubble and subscribes to desk, phase and bonus events;
 * Start then places the player at the spawn spot and works out the first bubble state. ChangeState
 * ends what the old state owned, such as the held tool, and runs the new state's entry work
 * through small helpers that skip a missing part. OnDestroySpecific drops the subscriptions and
 * the fight registration. The dump section at the end reports position, state, life and carried
 * currency.
 */
#include "player/Player.h"

#include "bonus/BonusManager.h"
#include "camera/MainCamera.h"
#include "combat/AttackManager.h"
#include "combat/LifeBar.h"
#include "economy/CurrencyData.h"
#include "frame/FSMManager.h"
#include "oxygen/Circle.h"
#include "oxygen/CircleManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/StateDump.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/physics/Colliders.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleEmitter.h"
#include "player/PlayerLinks.h"
#include "player/PlayerStack.h"
#include "player/input/VisualJoystick.h"
#include "production/IGrindable.h"
#include "production/Tool.h"
#include "production/ToolData.h"
#include "production/ToolManager.h"
#include "services/HapticManager.h"
#include "upgrades/DeskManager.h"
#include "upgrades/Desk_Character.h"

#include <cmath>

using namespace Engine;

REGISTER_COMPONENT(Player);

// The switch has no default, so a compiler can warn when a new state is left out. A value outside
// the enum falls through to "?".
const char* ToString(Player::State _State)
{
    switch (_State)
    {
    case Player::State::NOTHING:
        return "NOTHING";
    case Player::State::SPAWN:
        return "SPAWN";
    case Player::State::IDLE:
        return "IDLE";
    case Player::State::GRIND:
        return "GRIND";
    case Player::State::GIVE_CURRENCY:
        return "GIVE_CURRENCY";
    case Player::State::RUN:
        return "RUN";
    case Player::State::GO_TO_DESK:
        return "GO_TO_DESK";
    case Player::State::GO_TO_SPACESHIP:
        return "GO_TO_SPACESHIP";
    case Player::State::DIE:
        return "DIE";
    }
    return "?";
}

void Player::Reflect(Reflector& _R)
{
    // Only authored members are listed, each under its own member name. Run-time values such as
    // m_Life and m_BubbleRadius are set in Awake and ChangeState instead.
    _R.Field("m_Animator", m_Animator);
    _R.Field("m_ModelGo", m_ModelGo);
    _R.Field("m_Rigidbody", m_Rigidbody);
    _R.Field("m_Renderers", m_Renderers);
    _R.Field("m_Stack", m_Stack);
    _R.Field("m_GunGo", m_GunGo);
    _R.Field("m_GunFX", m_GunFX);
    _R.Field("m_ChestTr", m_ChestTr);
    _R.Field("m_UpgradeFX", m_UpgradeFX);
    _R.Field("m_RightHandTr", m_RightHandTr);
    _R.Field("m_LifeBar", m_LifeBar);
    _R.Field("m_BulletPrefab", m_BulletPrefab);
    _R.Field("m_NormalSuitMat", m_NormalSuitMat);
    _R.Field("m_GoldenSuitMat", m_GoldenSuitMat);
    _R.Field("m_GoldenSuitFX", m_GoldenSuitFX);
    _R.Field("m_MinSpeedFactor", m_MinSpeedFactor);
    _R.Field("m_BubbleRadiusRange", m_BubbleRadiusRange);
    _R.Field("m_AttackFirerate", m_AttackFirerate);
    _R.Field("m_AttackRangeBase", m_AttackRangeBase);
    _R.Field("m_DecreaseLifeSpeed", m_DecreaseLifeSpeed);
    _R.Field("m_RegenLifeSpeed", m_RegenLifeSpeed);
    _R.Field("m_HitRadius", m_HitRadius);
    _R.Field("m_GoldenSuitZoomFactor", m_GoldenSuitZoomFactor);
    _R.Field("m_GoldenSuitZoomDuration", m_GoldenSuitZoomDuration);
    _R.Field("m_GoldenSuitDuration", m_GoldenSuitDuration);
    _R.Field("m_GoldenToolGrindCount", m_GoldenToolGrindCount);
    _R.Field("m_SpawnTrigger", m_SpawnTrigger);
    _R.Field("m_IdleTrigger", m_IdleTrigger);
    _R.Field("m_RunTrigger", m_RunTrigger);
    _R.Field("m_IdleAttackTrigger", m_IdleAttackTrigger);
    _R.Field("m_RunAttackTrigger", m_RunAttackTrigger);
    _R.Field("m_DieTrigger", m_DieTrigger);
}

// --- Life cycle --------------------------------------------------------------------------------

void Player::Awake()
{
    // A manager missing from the scene leaves its reference null, which is why later uses go
    // through Get() and a check.
    m_FSMManager = FSMManager::Instance();
    m_MainCamera = MainCamera::Instance();
    m_Hud = FindObjectOfType<IPlayerHud>();
    m_CircleManager = CircleManager::Instance();
    m_AttackManager = AttackManager::Instance();
    m_DeskManager = DeskManager::Instance();
    m_HapticManager = HapticManager::Instance();
    m_BonusManager = BonusManager::Instance();
    m_ToolManager = ToolManager::Instance();
    m_CurrencyLayer = Layers::Get("Currency");
    m_NeedCurrencyLayer = Layers::Get("NeedCurrency");
    m_CollectCurrencyLayer = Layers::Get("CollectCurrency");
    m_RVBonusLayer = Layers::Get("RVBonus");
    m_UpgradeLayer = Layers::Get("Upgrade");
    m_GrindableLayer = Layers::Get("Grindable");

    if (GameObject* gun = m_GunGo.Get())
        gun->SetActive(false);
    m_SpeedMultiplier = 1.f;
    // Life starts full, so the bubble starts at the upper end of its range: 1.6 with the default
    // {0.8, 1.6}.
    m_BubbleRadius = m_BubbleRadiusRange.y;
    m_Life = m_LifeBase;

    // The bubble is built in code as a child of the player, so it moves along with it. It starts
    // with the radius chosen just above.
    GameObject* bubble = GetScene().CreateObject("Bubble", GetGameObject());
    Circle* circle = bubble->AddComponent<Circle>();
    circle->m_Radius = m_BubbleRadius;
    circle->Init(true, false);
    m_Bubble = circle;

    // Paired with UnregisterAttack in OnDestroySpecific; the two must stay together, or the
    // manager could be left with a destroyed participant.
    if (AttackManager* attacks = m_AttackManager.Get())
        attacks->RegisterAttack(this);
    // The callbacks capture a raw this, so each subscription goes into m_Subscriptions, which is
    // cleared when the player is destroyed.
    if (DeskManager* desk = m_DeskManager.Get())
        m_Subscriptions +=
            desk->onUpgrade.Subscribe([this](const UpgradeData* _Data, int _Level, float _Value, bool _IsInit)
                                      { OnUpgrade(_Data, _Level, _Value, _IsInit); });
    // This event is static, so it needs no FSMManager instance and no null check.
    m_Subscriptions += FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase _Old, GamePhase _New)
                                                                { OnGamePhaseChanged(_Old, _New); });
    if (BonusManager* bonus = m_BonusManager.Get())
        m_Subscriptions += bonus->onBonusActivated.Subscribe(
            [this](const RVBonusData* _Bonus, glm::vec3 _Position, bool _Enabled)
            { OnBonusActivated(_Bonus, _Position, _Enabled); });
}

void Player::Start()
{
    m_DeskCharacter = Desk_Character::Instance();
    m_Spawn = FindObjectOfType<IPlayerSpawn>();
    m_SpaceShip = FindObjectOfType<ISpaceShipPlace>();
    m_Joystick = FindObjectOfType<CustomPackages::VisualJoystick>();
    // Without a spawn or a spot the player stays where the scene put it.
    if (IPlayerSpawn* spawn = m_Spawn.Get())
        if (GameObject* spot = spawn->GetPlayerSpot())
            GetGameObject()->SetPosition(spot->GetPosition());
    // Read after the move above, so it holds the spawn spot and not the authored position.
    m_StartPosition = GetGameObject()->GetPosition();
    const CircleManager* circles = m_CircleManager.Get();
    // The first state is computed from the position, with true marking it as the initial one.
    // Without a CircleManager the player counts as outside the oxygen.
    ChangeBubbleState(circles && circles->IsPositionInside(GetGameObject()->GetPosition(), 0.f), true);
}

void Player::OnDestroySpecific()
{
    // The phase event is static and can outlive this player, so a callback left behind would run
    // on a destroyed object.
    m_Subscriptions.Clear();
    if (AttackManager* attacks = m_AttackManager.Get())
        attacks->UnregisterAttack(this);
}

// --- States --------------------------------------------------------------------------------------

void Player::ChangeState(State _State)
{
    // The check looks only at the old state, so entering GRIND again from GRIND also destroys the
    // held tool, and the case below makes a new one for the node now in front.
    if (m_State == State::GRIND)
        if (Tool* tool = m_GrindingTool.Get())
            Destroy(tool->GetGameObject());
    // A walk belongs to the state that started it.
    if (m_State != _State && (m_State == State::GO_TO_DESK || m_State == State::GO_TO_SPACESHIP))
        StopSequence(m_WalkSequence);

    // Until the assignment after the switch, m_State still holds the old state. The two walk cases
    // differ: they set it themselves and return.
    switch (_State)
    {
    // Undoes what dying changed: life, bar and bubble radius go back to full and the bubble,
    // switched off by DIE, is active again.
    case State::SPAWN:
        m_Life = m_LifeBase;
        SetLifeBarFill(1.f);
        m_BubbleRadius = m_BubbleRadiusRange.y;
        if (Circle* bubble = m_Bubble.Get())
            bubble->SetActive(true);
        ResetTriggers();
        // Played directly as a state from its beginning, not requested as a trigger, so
        // ResetTriggers has no need to clear m_SpawnTrigger.
        if (Animator* animator = m_Animator.Get())
            animator->Play(m_SpawnTrigger, 0, 0.f);
        break;
    case State::IDLE:
        ResetTriggers();
        // The variant is picked from m_IsAttacking at the moment of entry; a later change of that
        // flag needs its own trigger.
        SetTrigger(m_IsAttacking ? m_IdleAttackTrigger : m_IdleTrigger);
        break;
    case State::GRIND:
    {
        ResetTriggers();
        // The first touched node decides the tool. front() is undefined on an empty vector, so
        // emptiness is tested first. With no node, manager or tool data, the state is still
        // entered, just with an empty hand.
        IGrindable* node = m_Grindables.empty() ? nullptr : m_Grindables.front().Get();
        const ToolManager* tools = m_ToolManager.Get();
        const ToolData* tool = node && tools ? tools->GetTool(node->GetCurrencyData()) : nullptr;
        if (tool && tool->m_ToolPrefab)
        {
            GameObject* instance =
                Instantiate(tool->m_ToolPrefab, glm::vec3(0.f), glm::quat(1, 0, 0, 0), m_RightHandTr.Get());
            // Zero offset and identity rotation (glm takes w first) put the tool exactly on the
            // hand, whatever pose it was created with.
            instance->SetLocalPosition(glm::vec3(0.f));
            instance->SetLocalRotation(glm::quat(1, 0, 0, 0));
            m_GrindingTool = instance->GetComponent<Tool>();
            if (Tool* held = m_GrindingTool.Get())
            {
                // The golden look is set before the tool starts playing. Play receives this player
                // as the grinder, whose GrindHit and PlayAnimState are the tool's way back.
                held->SetGolden(m_IsGoldenTool);
                held->Play(this);
            }
        }
        break;
    }
    case State::RUN:
        ResetTriggers();
        SetTrigger(m_IsAttacking ? m_RunAttackTrigger : m_RunTrigger);
        break;
    case State::GO_TO_DESK:
        ResetTriggers();
        SetTrigger(m_RunTrigger);
        // The last run may have left the animation slowed by a light joystick push; an automatic
        // walk plays it at full speed.
        SetSpeedFactor(1.f);
        SetVelocityZero();
        // Set before StartWalk, and the return skips the assignment after the switch, so a state
        // change made during StartWalk would not be overwritten.
        m_State = _State;
        StartWalk(m_DeskSpot.Get(), &Player::OnDeskReached);
        return;
    case State::GO_TO_SPACESHIP:
        ResetTriggers();
        SetTrigger(m_RunTrigger);
        SetSpeedFactor(1.f);
        SetLifeBarVisible(false);
        // A kinematic body is not pushed by forces or contacts, so physics does not disturb the
        // walk.
        if (Rigidbody* body = m_Rigidbody.Get())
            body->m_IsKinematic = true;
        m_State = _State;
        // The destination is null when the scene has no spaceship, so StartWalk must be able to
        // take null.
        StartWalk(m_SpaceShip ? m_SpaceShip->GetSpaceShipObject() : nullptr, &Player::OnSpaceshipReached);
        return;
    case State::DIE:
        ResetTriggers();
        SetTrigger(m_DieTrigger);
        // Cleared so that the next IDLE or RUN does not pick its attack variant.
        m_IsAttacking = false;
        // No attack loop runs while dead to put the gun away.
        if (GameObject* gun = m_GunGo.Get())
            gun->SetActive(false);
        SetVelocityZero();
        if (Circle* bubble = m_Bubble.Get())
            bubble->SetActive(false);
        if (PlayerStack* stack = m_Stack.Get())
            stack->ResetStack();
        // A death sequence still running is stopped first, so two respawns cannot overlap.
        StopSequence(m_DeathSequence);
        m_DeathSequence = StartSequence(DieAndRespawn());
        break;
    // No entry work here; only the state value changes.
    case State::NOTHING:
    case State::GIVE_CURRENCY:
        break;
    }
    m_State = _State;
}

// Clears the five triggers ChangeState can set, so a request the animator has not yet used cannot
// fire after a newer one. A trigger added to ChangeState belongs in this list too.
void Player::ResetTriggers()
{
    if (Animator* animator = m_Animator.Get())
        for (const std::string* name :
             {&m_IdleTrigger, &m_DieTrigger, &m_RunTrigger, &m_IdleAttackTrigger, &m_RunAttackTrigger})
            animator->ResetTrigger(*name);
}

void Player::SetTrigger(const std::string& _Name)
{
    if (Animator* animator = m_Animator.Get())
        animator->SetTrigger(_Name);
}

void Player::SetSpeedFactor(float _Factor)
{
    if (Animator* animator = m_Animator.Get())
        animator->SetFloat(c_SpeedFactor, _Factor);
}

void Player::SetVelocityZero()
{
    if (Rigidbody* body = m_Rigidbody.Get())
        body->SetVelocity(glm::vec3(0.f));
}

void Player::SetLifeBarVisible(bool _Visible)
{
    if (LifeBar* bar = m_LifeBar.Get())
        bar->SetVisible(_Visible);
}

// The fill is a fraction: SPAWN passes 1 for a full bar.
void Player::SetLifeBarFill(float _Fill)
{
    if (LifeBar* bar = m_LifeBar.Get())
        bar->SetFillAmount(_Fill);
}

void Player::PlayLightHaptic()
{
    if (HapticManager* haptics = m_HapticManager.Get())
        haptics->PlayLightHaptic();
}

void Player::Face(glm::vec3 _Direction)
{
    // Dropping the height keeps the astronaut upright: (3, 5, 4) becomes (3, 0, 4) and then (0.6,
    // 0, 0.8). A purely vertical direction such as (0, 3, 0) shrinks to zero, which cannot be
    // normalized, so the old rotation stays.
    _Direction.y = 0.f;
    if (glm::length(_Direction) > 1e-6f)
        GetGameObject()->SetRotation(LookRotation(glm::normalize(_Direction)));
}

// --- IAttack and IGrinder --------------------------------------------------------------------------

glm::vec3 Player::GetAttackPosition() const
{
    return GetGameObject()->GetPosition();
}

// With the player at (2, 0, 3) the aim point is (2, 0.5, 3).
glm::vec3 Player::GetAttackTarget() const
{
    return GetAttackPosition() + glm::vec3(0.f, c_AimHeight, 0.f);
}

IAttack* Player::GetCurrentTarget() const
{
    return m_AttackTarget.Get();
}

Circle* Player::GetBubble() const
{
    return m_Bubble.Get();
}

// Starts the named state at _Percent on layer 0, the same direct route as the spawn animation,
// past the triggers.
void Player::PlayAnimState(const std::string& _StateName, float _Percent)
{
    if (Animator* animator = m_Animator.Get())
        animator->Play(_StateName, 0, _Percent);
}

REGISTER_STATE_SECTION(player,
                       [](nlohmann::json& _Dump)
                       {
                           Player* player = Player::Instance();
                           // Without a player neither "player" nor "stack" is written, so a reader
                           // of the dump must accept their absence.
                           if (!player)
                               return;
                           glm::vec3 p = player->GetGameObject()->GetPosition();
                           _Dump["player"] = {{"position", {p.x, p.y, p.z}},
                                              {"state", ToString(player->GetState())},
                                              {"life", player->GetLife()},
                                              {"lifeBase", player->GetLifeBase()}};
                           // Starts as an empty object, so "stack" is written as {} and not null
                           // when nothing is carried or no PlayerStack is found.
                           nlohmann::json stack = nlohmann::json::object();
                           // This function is outside the class and cannot reach m_Stack through a
                           // getter, so it searches the player's children for the stack. Amounts
                           // are keyed by save key, so two types sharing one would overwrite each
                           // other.
                           if (const PlayerStack* carried =
                                   player->GetGameObject()->GetComponentInChildren<PlayerStack>(true))
                               for (const CurrencyData* type : carried->GetCurrencyTypes())
                                   stack[type->m_SaveKey] = carried->GetCurrencyCount(type);
                           _Dump["stack"] = stack;
                       });
