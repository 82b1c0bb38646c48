// Enemy: a hostile creature standing on the planet. It rests until it is shot; then it turns on
// whoever hit it: walks toward it, shoots bullets at it while in range, and walks back to where it
// stood once its target is dead. Killed, it drops its rewards into the astronaut's stack, is saved
// dead by its start spot (object state "Enemy" = 1), and shrinks away; an enemy saved dead is
// removed at the start of every later load, telling its listeners with _Immediate true.
//
// Its life bar shows only while it is out of rest. It moves by its rigid body's velocity (pushed out of
// the world's solid colliders), not along the navigation mesh.
//
//   {"type": "Enemy", "m_Rigidbody": "", "m_Animator": "", "m_LifeBar": "LifeBar",
//    "m_BulletPrefab": "Combat/EnemyBullet", "m_LifeBase": 6, "m_HitRadius": 0.7, "m_MoveSpeed": 2.5,
//    "m_RotationLerp": 8, "m_AttackFirerate": 1.2, "m_AttackRange": 4.5,
//    "m_Rewards": [{"m_Data": "Currencies/Money", "m_Amount": 10}]}
#pragma once

#include "combat/IAttack.h"
#include "economy/CurrencyPack.h"
#include "frame/IStateObject.h"
#include "platform/content/Content.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <string>
#include <vector>

namespace Engine
{
class Animator;
class Rigidbody;
} // namespace Engine
class AttackManager;
class LifeBar;
class SaveManager;

class Enemy : public Engine::Component, public IAttack, public IStateObject
{
public:
    enum class State
    {
        IDLE = 0,
        GO_TO_TARGET = 1,
        ATTACKING = 2,
        RETURN_TO_SPOT = 3,
        DIE = 4
    };

    static constexpr const char* c_SaveKey = "Enemy";
    static constexpr float c_AimHeight = 0.5f;      // where shots at it aim, above its feet
    static constexpr float c_ChaseMargin = 0.5f;    // a chase stops this far inside the range
    static constexpr float c_SpotTolerance = 1.f;   // back home this near the start spot
    static constexpr float c_DeathDelay = 2.5f;     // seconds lying dead before it shrinks
    static constexpr float c_ShrinkDuration = 0.5f; // then it shrinks away and is gone
    static constexpr float c_ShrinkScale = 0.01f;

    // Raised on death, and on load for an enemy saved dead (_Immediate true).
    Engine::Event<Enemy*, bool> onDied;
    // Raised after every hit taken.
    Engine::Event<Enemy*> onHit;

    // Authored.
    Engine::Ref<Engine::Rigidbody> m_Rigidbody;
    Engine::Ref<Engine::Animator> m_Animator;
    Engine::Ref<LifeBar> m_LifeBar;
    Engine::TemplateRef m_BulletPrefab;
    float m_LifeBase = 5.f;
    float m_HitRadius = 0.6f;
    float m_MoveSpeed = 2.f;      // units per second
    float m_RotationLerp = 8.f;   // per second
    float m_AttackFirerate = 1.f; // seconds between two shots
    float m_AttackRange = 4.f;
    std::string m_IdleTrigger = "Idle";
    std::string m_WalkTrigger = "Walk";
    std::string m_AttackTrigger = "Attack";
    std::string m_DieTrigger = "Die";
    std::vector<CurrencyPack> m_Rewards;

    State GetState() const { return m_State; }
    float GetLife() const { return m_Life; }
    const glm::vec3& GetStartSpot() const { return m_StartSpot; }
    IAttack* GetTarget() const { return m_AttackTarget.Get(); }

    // --- IAttack -------------------------------------------------------------------------------
    int GetAttackTeam() const override { return 1; }
    glm::vec3 GetAttackPosition() const override;
    glm::vec3 GetAttackTarget() const override;
    bool IsDead() const override { return m_State == State::DIE; }
    // Turns on _Attacker (when it still exists) and loses _Damage; a dead enemy takes no more hits.
    void TakeDamage(IAttack* _Attacker, float _Damage) override;
    float GetToleranceDistance() const override { return m_HitRadius; }

    // --- IStateObject ----------------------------------------------------------------------------
    const char* GetStateKind() const override { return "Enemy"; }
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    bool IsTargetDead() const;
    // On the ground plane.
    float GetTargetDistance() const;
    // Walks toward _Target on the ground plane; true (and nothing else) once within _Tolerance.
    bool GoToPosition(const glm::vec3& _Target, float _Tolerance);
    void ResetTriggers();
    void ChangeState(State _State);
    void Attack(IAttack* _Target);
    void Fire(IAttack& _Target);
    void TurnToward(const glm::vec3& _Direction, float _Factor);
    void SetVelocity(const glm::vec3& _Velocity);
    Engine::Sequence Die();

    Engine::Ref<AttackManager> m_AttackManager;
    Engine::Ref<SaveManager> m_SaveManager;
    State m_State = State::IDLE;
    Engine::Ref<IAttack> m_AttackTarget;
    float m_Life = 0.f;
    glm::vec3 m_StartSpot{0.f};
    double m_AttackTime = 0.0;
};

const char* ToString(Enemy::State _State);
