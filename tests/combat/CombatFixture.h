// The astronaut's headless level (PlayerTest) with fighting parts: enemies built in code with a life
// bar, a shooting target standing in for a fight participant, and a guarded blocker.
#pragma once

#include "player/PlayerTestFixture.h"

#include "combat/Bullet.h"
#include "combat/Enemy.h"
#include "combat/EnemyCollectible.h"

// A participant that records the hits it takes.
struct FakeTarget : Engine::Component, IAttack
{
    bool m_Dead = false;
    float m_Tolerance = 0.5f;
    std::vector<float> m_Hits;

    int GetAttackTeam() const override { return 0; }
    glm::vec3 GetAttackPosition() const override { return GetGameObject()->GetPosition(); }
    glm::vec3 GetAttackTarget() const override { return GetAttackPosition() + glm::vec3(0, 0.5f, 0); }
    bool IsDead() const override { return m_Dead; }
    void TakeDamage(IAttack*, float _Damage) override { m_Hits.push_back(_Damage); }
    float GetToleranceDistance() const override { return m_Tolerance; }
};

class CombatTest : public PlayerTest
{
protected:
    // An enemy with a rigid body and a life bar, shooting the fixture's slow bullet unless told otherwise.
    Enemy* AddEnemy(const std::string& _Name, glm::vec3 _Position, Engine::GameObject* _Parent = nullptr);
    // A group guarding a blocker (a unit box, 2 high) of the enemies named.
    EnemyCollectible* AddGroup(const std::vector<Enemy*>& _Enemies);
    Engine::GameObject* Blocker() const;
};
