/*
 * Runs an enemy as a state machine whose transitions go through ChangeState, which also switches
 * the animation triggers and the life bar. TakeDamage starts a fight, Update handles aiming,
 * shooting and leaving the attack, and FixedUpdate handles walking and standing still. Entering
 * DIE pays the rewards, records the death and starts the sequence that removes the object. The
 * start spot taken in Awake serves both as the place to return to and as the key of the saved
 * death.
 */
#include "combat/Enemy.h"

#include "combat/AttackManager.h"
#include "combat/Bullet.h"
#include "combat/LifeBar.h"
#include "frame/SaveManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Colliders.h"

#include <nlohmann/json.hpp>

using namespace Engine;

REGISTER_COMPONENT(Enemy);

const char* ToString(Enemy::State _State)
{
    switch (_State)
    {
    case Enemy::State::IDLE:
        return "IDLE";
    case Enemy::State::GO_TO_TARGET:
        return "GO_TO_TARGET";
    case Enemy::State::ATTACKING:
        return "ATTACKING";
    case Enemy::State::RETURN_TO_SPOT:
        return "RETURN_TO_SPOT";
    case Enemy::State::DIE:
        return "DIE";
    }
    return "?";
}

void Enemy::Reflect(Reflector& _R)
{
    _R.Field("m_Rigidbody", m_Rigidbody);
    _R.Field("m_Animator", m_Animator);
    _R.Field("m_LifeBar", m_LifeBar);
    _R.Field("m_BulletPrefab", m_BulletPrefab);
    _R.Field("m_LifeBase", m_LifeBase);
    _R.Field("m_HitRadius", m_HitRadius);
    _R.Field("m_MoveSpeed", m_MoveSpeed);
    _R.Field("m_RotationLerp", m_RotationLerp);
    _R.Field("m_AttackFirerate", m_AttackFirerate);
    _R.Field("m_AttackRange", m_AttackRange);
    _R.Field("m_IdleTrigger", m_IdleTrigger);
    _R.Field("m_WalkTrigger", m_WalkTrigger);
    _R.Field("m_AttackTrigger", m_AttackTrigger);
    _R.Field("m_DieTrigger", m_DieTrigger);
    _R.Field("m_Rewards", m_Rewards);
}

std::string Enemy::Validate() const
{
    // The checks are written as negated comparisons so that NaN, which fails every comparison, is
    // rejected too.
    if (!(m_LifeBase > 0.f))
        return "m_LifeBase: the full life, above 0";
    if (!(m_HitRadius >= 0.f))
        return "m_HitRadius: units, at least 0";
    if (!(m_MoveSpeed >= 0.f))
        return "m_MoveSpeed: units per second, at least 0";
    if (!(m_RotationLerp >= 0.f))
        return "m_RotationLerp: per second, at least 0";
    if (!(m_AttackFirerate >= 0.f))
        return "m_AttackFirerate: seconds between shots, at least 0";
    // A chase ends c_ChaseMargin inside the range: a shorter range would chase for ever.
    if (!(m_AttackRange > c_ChaseMargin))
        return "m_AttackRange: units, above 0.5";
    for (size_t i = 0; i < m_Rewards.size(); ++i)
        if (!m_Rewards[i].m_Data || m_Rewards[i].m_Amount <= 0)
            return "m_Rewards[" + std::to_string(i) + "]: a currency and an amount above 0";
    return {};
}

void Enemy::Awake()
{
    m_AttackManager = AttackManager::Instance();
    m_SaveManager = SaveManager::Instance();
    m_Life = m_LifeBase;
    if (LifeBar* bar = m_LifeBar.Get())
    {
        bar->SetFillAmount(1.f);
        bar->SetVisible(false);
    }
    // Must be read before the enemy first moves: Start and the DIE state look up the saved death
    // by this position, so a different value would miss the record.
    m_StartSpot = GetGameObject()->GetPosition();
    ChangeState(State::IDLE);
    if (AttackManager* attacks = m_AttackManager.Get())
        attacks->RegisterAttack(this);
}

void Enemy::Start()
{
    const SaveManager* save = m_SaveManager.Get();
    if (save && save->GetObjectState(c_SaveKey, m_StartSpot) == 1)
    {
        // Raised from Start because EnemyCollectible subscribes in its Awake; raised during Awake,
        // the event could come before that subscription. This path skips ChangeState, so no reward
        // is paid again.
        onDied.Invoke(this, true);
        Destroy(GetGameObject());
    }
}

void Enemy::OnDestroy()
{
    if (AttackManager* attacks = m_AttackManager.Get())
        attacks->UnregisterAttack(this);
}

// --- States --------------------------------------------------------------------------------------

void Enemy::ChangeState(State _State)
{
    const State old = m_State;
    // Stored first: a listener of onDied already reads the enemy as dead.
    m_State = _State;
    LifeBar* bar = m_LifeBar.Get();
    if (bar)
    {
        bar->m_RefreshOnUpdate = _State != State::IDLE;
        // Only leaving IDLE shows the bar; moves between the other states leave its visibility
        // alone.
        if (old == State::IDLE)
            bar->SetVisible(true);
    }
    // Clears triggers that were set but not yet consumed, so an earlier state's animation cannot
    // start after the new one.
    ResetTriggers();
    Animator* animator = m_Animator.Get();
    switch (_State)
    {
    case State::IDLE:
        if (animator)
            animator->SetTrigger(m_IdleTrigger);
        // Has to follow the show above: on the first call, from Awake, the old state is IDLE as
        // well, so the bar is shown there and hidden again here.
        if (bar)
            bar->SetVisible(false);
        break;
    case State::ATTACKING:
        if (animator)
            animator->SetTrigger(m_AttackTrigger);
        break;
    case State::GO_TO_TARGET:
    case State::RETURN_TO_SPOT:
        if (animator)
            animator->SetTrigger(m_WalkTrigger);
        break;
    case State::DIE:
        // IsDead is already true here, so TakeDamage turns away further hits and this case is not
        // entered a second time through it.
        if (AttackManager* attacks = m_AttackManager.Get())
            attacks->GiveReward(GetGameObject()->GetPosition(), m_Rewards);
        if (animator)
            animator->SetTrigger(m_DieTrigger);
        // The value 1 is what Start compares with on a later load.
        if (SaveManager* save = m_SaveManager.Get())
            save->SetObjectState(c_SaveKey, m_StartSpot, 1);
        if (bar)
            Destroy(bar->GetGameObject());
        StartSequence(Die());
        // Comes last, so listeners run once the rewards are started and the death is recorded.
        onDied.Invoke(this, false);
        break;
    }
}

void Enemy::ResetTriggers()
{
    if (Animator* animator = m_Animator.Get())
        for (const std::string* name : {&m_IdleTrigger, &m_WalkTrigger, &m_AttackTrigger, &m_DieTrigger})
            animator->ResetTrigger(*name);
}

// The distance here is measured in 3D, while Update and GoToPosition measure on the ground plane.
// Each hit with an attacker comes through here, so it may switch the target and sets the state's
// trigger again, but it leaves m_AttackTime alone and does not speed up the shots.
void Enemy::Attack(IAttack* _Target)
{
    m_AttackTarget = _Target;
    if (glm::length(_Target->GetAttackPosition() - GetGameObject()->GetPosition()) < m_AttackRange)
        ChangeState(State::ATTACKING);
    else
        ChangeState(State::GO_TO_TARGET);
}

void Enemy::TakeDamage(IAttack* _Attacker, float _Damage)
{
    // Death is final: a late hit must not start a fight again, nor pay the rewards twice.
    if (IsDead() || !std::isfinite(_Damage))
        return;
    // Runs before the life is reduced, so even a killing hit first enters a fighting state; DIE
    // then follows and resets that state's trigger. Without an attacker the state stays as it is,
    // and a resting enemy loses life with its bar hidden.
    if (_Attacker)
        Attack(_Attacker);
    m_Life -= _Damage;
    // With m_LifeBase 6, a first hit of 1 leaves 5 and fills the bar to about 0.83. The bar is not
    // touched after a killing hit, since DIE has destroyed its object.
    if (m_Life <= 0.f)
        ChangeState(State::DIE);
    else if (LifeBar* bar = m_LifeBar.Get())
        bar->SetFillAmount(Clamp01(m_Life / m_LifeBase));
    // Also raised for the killing hit, after onDied.
    onHit.Invoke(this);
}

Sequence Enemy::Die()
{
    co_await WaitSeconds(c_DeathDelay);
    GameObject* self = GetGameObject();
    // Read after the delay, so the shrink starts from the scale the enemy has at that moment. The
    // lambda may capture these locals by reference because the sequence's frame keeps them alive
    // during the tween.
    const glm::vec3 scale = self->GetLocalScale();
    co_await Tween(c_ShrinkDuration,
                   [&](float _T) { self->SetLocalScale(glm::mix(scale, scale * c_ShrinkScale, _T)); });
    Destroy(self);
}

// --- Fighting --------------------------------------------------------------------------------------

bool Enemy::IsTargetDead() const
{
    const IAttack* target = m_AttackTarget.Get();
    return !target || target->IsDead();
}

float Enemy::GetTargetDistance() const
{
    const IAttack* target = m_AttackTarget.Get();
    // The 0 for a lost target would count as in range, so callers have to test IsTargetDead first,
    // as Update does.
    return target ? HorizontalDistance(target->GetAttackPosition(), GetGameObject()->GetPosition()) : 0.f;
}

void Enemy::Update()
{
    // Attacking ends beyond m_AttackRange, but a chase ends only c_ChaseMargin inside it. With a
    // range of 4.5, the enemy walks again beyond 4.5 and stops below 4, so a target standing near
    // the limit does not make it flip between the two states each frame.
    if (m_State != State::ATTACKING)
        return;
    if (IsTargetDead())
        ChangeState(State::RETURN_TO_SPOT);
    else if (GetTargetDistance() > m_AttackRange)
        ChangeState(State::GO_TO_TARGET);
    else if (Time::Now() - m_AttackTime <= m_AttackFirerate)
        TurnToward(m_AttackTarget->GetAttackPosition() - GetGameObject()->GetPosition(),
                   Time::Delta() * m_RotationLerp);
    else
        Fire(*m_AttackTarget);
}

void Enemy::Fire(IAttack& _Target)
{
    if (m_BulletPrefab)
        if (Bullet* bullet =
                Instantiate(m_BulletPrefab, GetGameObject()->GetPosition(), glm::quat(1, 0, 0, 0))
                    ->GetComponent<Bullet>())
            bullet->Launch(this, &_Target);
    // Stamped even when no bullet was created, so the pause between shots holds either way. It
    // starts at 0, so the first shot needs only game time beyond m_AttackFirerate.
    m_AttackTime = Time::Now();
}

void Enemy::FixedUpdate()
{
    // The velocity is set again on each step. GoToPosition leaves it unchanged on arrival, so the
    // enemy is stopped by the next fixed step, in the last case.
    switch (m_State)
    {
    case State::GO_TO_TARGET:
        if (IsTargetDead())
            ChangeState(State::RETURN_TO_SPOT);
        else if (GoToPosition(m_AttackTarget->GetAttackPosition(), m_AttackRange - c_ChaseMargin))
            ChangeState(State::ATTACKING);
        break;
    case State::RETURN_TO_SPOT:
        if (GoToPosition(m_StartSpot, c_SpotTolerance))
            ChangeState(State::IDLE);
        break;
    case State::IDLE:
    case State::ATTACKING:
    case State::DIE:
        SetVelocity(glm::vec3(0.f));
        break;
    }
}

bool Enemy::GoToPosition(const glm::vec3& _Target, float _Tolerance)
{
    const glm::vec3 position = GetGameObject()->GetPosition();
    const glm::vec3 toTarget(_Target.x - position.x, 0.f, _Target.z - position.z);
    const float distance = glm::length(toTarget);
    // Also guards the division below: the tolerances passed in are above 0 (Validate keeps the
    // range above the margin), so a distance of 0 returns here.
    if (distance < _Tolerance)
        return true;
    const glm::vec3 direction = toTarget / distance;
    SetVelocity(direction * m_MoveSpeed);
    TurnToward(direction, Time::Delta() * m_RotationLerp);
    return false;
}

void Enemy::TurnToward(const glm::vec3& _Direction, float _Factor)
{
    // A direction of almost no length cannot be normalized; the current rotation is kept.
    if (glm::length(_Direction) < 1e-6f)
        return;
    GameObject* self = GetGameObject();
    // Turns by a share of the remaining angle: at 8 per second, a step of 0.02 s covers 16 % of
    // it. The clamp keeps a long frame from turning past the goal.
    self->SetRotation(
        glm::slerp(self->GetRotation(), LookRotation(glm::normalize(_Direction)), Clamp01(_Factor)));
}

void Enemy::SetVelocity(const glm::vec3& _Velocity)
{
    if (Rigidbody* body = m_Rigidbody.Get())
        body->SetVelocity(_Velocity);
}

// --- IAttack and the dump ----------------------------------------------------------------------------

glm::vec3 Enemy::GetAttackPosition() const
{
    return GetGameObject()->GetPosition();
}

glm::vec3 Enemy::GetAttackTarget() const
{
    return GetAttackPosition() + glm::vec3(0.f, c_AimHeight, 0.f);
}

void Enemy::WriteState(nlohmann::json& _Entry) const
{
    _Entry["alive"] = !IsDead();
    _Entry["life"] = m_Life;
    _Entry["state"] = ToString(m_State);
}
