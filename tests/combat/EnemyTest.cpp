// Fights between the real astronaut and an enemy: the enemy rests until shot, turns on the astronaut,
// and the fight ends with one of them dead — the enemy paying its rewards and saved dead, or the
// astronaut respawning while the enemy walks home.
#include "combat/CombatFixture.h"

#include "combat/LifeBar.h"
#include "platform/core/Math.h"

using namespace Engine;

namespace
{
class EnemyFightTest : public CombatTest
{
protected:
    Enemy* m_Enemy = nullptr;
    static constexpr glm::vec3 c_EnemySpot{2.f, 0.f, 8.f}; // 7 from the player spot: out of range

    void LaunchFight(float _EnemyLife, float _Firerate)
    {
        LaunchPlayer(
            [&]
            {
                m_Enemy = AddEnemy("Crawler", c_EnemySpot);
                m_Enemy->m_LifeBase = _EnemyLife;
                m_Enemy->m_AttackRange = 3.f;
                m_Enemy->m_AttackFirerate = _Firerate;
                m_Enemy->m_MoveSpeed = 2.f;
                m_Enemy->m_BulletPrefab = Template("Combat/EnemyBullet");
                m_Enemy->m_Rewards = {{Stone(), 2}, {Crystal(), 1}};
            });
        m_Player->m_BulletPrefab = Template("Combat/PlayerBullet");
    }
    LifeBar* EnemyBar() const { return m_Enemy->m_LifeBar.Get(); }
};

TEST_F(EnemyFightTest, AnEnemyShotFightsBackUntilItDiesPaysEachRewardApartAndIsSavedDead)
{
    LaunchFight(6.f, 0.5f);
    std::vector<bool> died; // _Immediate of each onDied, with the enemy already dead
    Subscription onDied = m_Enemy->onDied.Subscribe(
        [&](Enemy* _Enemy, bool _Immediate)
        {
            EXPECT_TRUE(_Enemy->IsDead());
            died.push_back(_Immediate);
        });

    // Out of the astronaut's range it rests and never fires.
    StepFor(1.f);
    EXPECT_EQ(m_Enemy->GetState(), Enemy::State::IDLE);
    EXPECT_EQ(CountObjects("EnemyBullet"), 0);
    EXPECT_FALSE(EnemyBar()->IsVisible());

    Teleport({2.f, 0.f, 3.f}); // 5 away: in the astronaut's range, beyond the enemy's
    const double start = Time::Now();
    StepFor(0.5f);
    EXPECT_EQ(m_Enemy->GetTarget(), static_cast<IAttack*>(m_Player));
    EXPECT_EQ(m_Enemy->GetState(), Enemy::State::GO_TO_TARGET);
    EXPECT_TRUE(EnemyBar()->IsVisible());
    EXPECT_LT(EnemyBar()->GetFillAmount(), 1.f);

    for (int frame = 0; frame < 600 && !m_Enemy->IsDead(); ++frame)
        Step(1, c_Dt);
    ASSERT_TRUE(m_Enemy->IsDead());
    EXPECT_EQ(died, std::vector<bool>{false});
    // It came into its range (minus the margin) and shot back: more life lost than breathing costs.
    EXPECT_LT(HorizontalDistance(m_Enemy->GetGameObject()->GetPosition(), Position()), 3.f);
    EXPECT_LT(m_Player->GetLife(), 10.f - float(Time::Now() - start) * m_Player->m_DecreaseLifeSpeed - 0.5f);
    EXPECT_FALSE(m_Player->IsDead());
    EXPECT_EQ(Save().GetObjectState("Enemy", c_EnemySpot), 1);
    EXPECT_FALSE(m_Enemy->m_LifeBar) << "its life bar goes with its life";

    // The packs come one after another, 0.2 s apart.
    EXPECT_EQ(m_Player->GetCurrencyCount(Stone()), 2);
    EXPECT_EQ(m_Player->GetCurrencyCount(Crystal()), 0);
    StepFor(0.25f);
    EXPECT_EQ(m_Player->GetCurrencyCount(Crystal()), 1);

    // It lies dead (no longer a target), shrinks, and is gone 3 s after its death.
    EXPECT_EQ(m_Attacks->FindNearestAttack(0, Position(), 100.f), nullptr);
    StepFor(2.6f);
    ASSERT_TRUE(m_Enemy);
    EXPECT_LT(m_Enemy->GetGameObject()->GetLocalScale().x, 1.f);
    StepFor(0.3f);
    EXPECT_EQ(CountObjects("Crawler"), 0);
    EXPECT_EQ(died.size(), 1u);
}

TEST_F(EnemyFightTest, AnEnemyThatKillsTheAstronautWalksBackToRestAtItsSpot)
{
    LaunchFight(1000.f, 0.15f);
    Teleport({2.f, 0.f, 3.f});
    for (int frame = 0; frame < 900 && !m_Player->IsDead(); ++frame)
        Step(1, c_Dt);
    ASSERT_TRUE(m_Player->IsDead());
    EXPECT_FALSE(m_Enemy->IsDead());

    StepFor(0.3f); // the shots still in the air land
    EXPECT_EQ(m_Enemy->GetState(), Enemy::State::RETURN_TO_SPOT);
    const float life = m_Enemy->GetLife();
    EXPECT_LT(life, 1000.f);
    StepFor(2.2f);
    EXPECT_EQ(m_Enemy->GetState(), Enemy::State::IDLE);
    EXPECT_LT(HorizontalDistance(m_Enemy->GetGameObject()->GetPosition(), c_EnemySpot), 1.f);
    EXPECT_FALSE(EnemyBar()->IsVisible());
    EXPECT_FLOAT_EQ(m_Enemy->GetLife(), life) << "rest heals nothing";
    EXPECT_EQ(Save().GetObjectState("Enemy", c_EnemySpot), 0);

    // The respawned astronaut, out of range, leaves it resting.
    StepFor(1.f);
    EXPECT_EQ(m_Player->GetState(), Player::State::SPAWN);
    StepFor(1.f);
    EXPECT_EQ(m_Enemy->GetState(), Enemy::State::IDLE);
}

TEST_F(CombatTest, TheNearestFoeIsALivingParticipantOfAnotherTeamInRangeTheFirstRegisteredOnTies)
{
    LaunchPlayer();
    const glm::vec3 from = m_Spot->GetPosition();
    auto enemyAt = [&](glm::vec3 _Offset)
    {
        GameObject* object = Create("Foe");
        object->SetPosition(from + _Offset);
        FakeEnemy* foe = object->AddComponent<FakeEnemy>();
        m_Attacks->RegisterAttack(foe);
        return foe;
    };
    FakeEnemy* dead = enemyAt({1.f, 0.f, 0.f});
    dead->m_Dead = true;
    FakeEnemy* first = enemyAt({0.f, 0.f, 5.f});
    FakeEnemy* second = enemyAt({5.f, 0.f, 0.f});
    enemyAt({0.f, 0.f, 7.f});

    EXPECT_EQ(m_Attacks->FindNearestAttack(0, from, 6.f), first);
    first->m_Dead = true;
    EXPECT_EQ(m_Attacks->FindNearestAttack(0, from, 6.f), second);
    EXPECT_EQ(m_Attacks->FindNearestAttack(0, from, 4.9f), nullptr);
    // Enemies look only for the other team: never for each other.
    EXPECT_EQ(m_Attacks->FindNearestAttack(1, from, 100.f), static_cast<IAttack*>(m_Player));
    m_Attacks->UnregisterAttack(m_Player);
    m_Attacks->UnregisterAttack(m_Player);
    EXPECT_EQ(m_Attacks->FindNearestAttack(1, from, 100.f), nullptr);
}
} // namespace

namespace
{
// Authored values that would make a fight or a flight never end are refused at load.
TEST_F(CombatTest, RefusesValuesThatWouldNeverEnd)
{
    Launch();
    GameObject* object = Create("Authored");
    Enemy* enemy = object->AddComponent<Enemy>();
    Bullet* bullet = object->AddComponent<Bullet>();
    EnemyCollectible* group = object->AddComponent<EnemyCollectible>();
    EXPECT_NE(group->Validate(), "") << "no enemy: no death ever sinks the blocker";
    group->m_Enemies = {enemy, enemy};
    EXPECT_NE(group->Validate(), "") << "an enemy listed twice would count twice";
    group->m_Enemies = {enemy};
    EXPECT_EQ(group->Validate(), "");

    EXPECT_EQ(enemy->Validate(), "");
    enemy->m_AttackRange = 0.5f; // a chase stops half a unit inside the range: never
    EXPECT_NE(enemy->Validate(), "");
    enemy->m_AttackRange = 4.f;
    enemy->m_Rewards = {{Money(), 0}};
    EXPECT_NE(enemy->Validate(), "");

    EXPECT_EQ(bullet->Validate(), "");
    bullet->m_Speed = 0.f;
    EXPECT_NE(bullet->Validate(), "");
}
} // namespace
