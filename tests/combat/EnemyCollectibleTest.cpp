// A group of enemies guarding a blocker: its counter counts the dead, the last death sinks the
// blocker, and the dead stay dead across launches — a group saved all dead has no blocker at once.
#include "combat/CombatFixture.h"

#include "platform/ui/Text.h"

using namespace Engine;

namespace
{
class EnemyCollectibleTest : public CombatTest
{
protected:
    std::vector<Enemy*> m_Enemies;
    EnemyCollectible* m_Group = nullptr;
    int m_Killed = 0;         // onEnemyKilled calls
    std::vector<bool> m_Died; // _Immediate of each onDied
    Subscriptions m_Subscriptions;

    // Far from the astronaut (out of its range): only the test kills them.
    void LaunchGroup()
    {
        m_Enemies.clear();
        LaunchPlayer(
            [&]
            {
                for (int i = 0; i < 3; ++i)
                    m_Enemies.push_back(AddEnemy("Crawler", {-10.f + 2.f * i, 0.f, 15.f}));
                m_Group = AddGroup(m_Enemies);
                m_Subscriptions += m_Group->onEnemyKilled.Subscribe([this] { ++m_Killed; });
                for (Enemy* enemy : m_Enemies)
                    m_Subscriptions += enemy->onDied.Subscribe([this](Enemy*, bool _Immediate)
                                                               { m_Died.push_back(_Immediate); });
            });
    }
    std::string Counter() const { return m_Group->m_CounterText->GetText(); }
    float BlockerHeight() const { return Blocker()->GetLocalScale().y; }
};

TEST_F(EnemyCollectibleTest, CountsEachDeathAndSinksTheBlockerAfterTheLast)
{
    LaunchGroup();
    EXPECT_EQ(Counter(), "0/3");
    for (int i = 0; i < 2; ++i)
    {
        m_Enemies[size_t(i)]->TakeDamage(nullptr, 100.f);
        Step(1, c_Dt);
        EXPECT_EQ(Counter(), std::to_string(i + 1) + "/3");
        EXPECT_EQ(m_Group->GetNumberKilled(), i + 1);
    }
    EXPECT_TRUE(m_Group->m_CounterContainer->IsActiveSelf());
    EXPECT_FLOAT_EQ(BlockerHeight(), 2.f);

    m_Enemies[2]->TakeDamage(nullptr, 100.f);
    m_Enemies[2]->TakeDamage(nullptr, 100.f); // a late hit on the dead counts nothing
    EXPECT_EQ(Counter(), "3/3");
    EXPECT_EQ(m_Killed, 3);
    EXPECT_FALSE(m_Group->m_CounterContainer->IsActiveSelf());
    StepFor(0.5f);
    ASSERT_NE(Blocker(), nullptr);
    EXPECT_LT(BlockerHeight(), 1.5f);
    EXPECT_GT(BlockerHeight(), 0.5f);
    StepFor(0.55f);
    EXPECT_EQ(Blocker(), nullptr);
    EXPECT_EQ(m_Died, (std::vector<bool>{false, false, false}));
}

TEST_F(EnemyCollectibleTest, TheDeadStayDeadAcrossLaunchesAndAllDeadMeansNoBlockerAtOnce)
{
    LaunchGroup();
    m_Enemies[1]->TakeDamage(nullptr, 100.f);
    StepFor(3.5f);
    Quit();

    m_Died.clear();
    LaunchGroup();
    Step(1, c_Dt);
    EXPECT_EQ(m_Died, std::vector<bool>{true});
    EXPECT_EQ(CountObjects("Crawler"), 2);
    EXPECT_EQ(Counter(), "1/3");
    EXPECT_NE(Blocker(), nullptr);
    for (Enemy* enemy : {m_Enemies[0], m_Enemies[2]})
        enemy->TakeDamage(nullptr, 100.f);
    StepFor(3.5f);
    Quit();

    m_Died.clear();
    m_Killed = 0;
    LaunchGroup();
    Step(1, c_Dt);
    EXPECT_EQ(m_Died, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(m_Killed, 3);
    EXPECT_EQ(CountObjects("Crawler"), 0);
    EXPECT_EQ(Counter(), "3/3");
    EXPECT_FALSE(m_Group->m_CounterContainer->IsActiveSelf());
    EXPECT_EQ(Blocker(), nullptr);
}
} // namespace
