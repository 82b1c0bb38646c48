// What the astronaut does with what it touches, by the layer of the contact.
#include "player/PlayerTestFixture.h"

#include "bonus/RVBonus.h"
#include "combat/Bullet.h"
#include "production/Tool.h"
#include "production/ToolData.h"

using namespace Engine;

namespace
{
// A loose piece with the trigger it is picked up by.
Currency* Piece(const CurrencyData* _Type, glm::vec3 _Position)
{
    // The trigger keeps the collider's default radius; only its flag is changed before the shape
    // is refreshed.
    Currency* piece = Currency::Create(_Type, _Position);
    auto* trigger = piece->GetGameObject()->AddComponent<SphereCollider>();
    trigger->m_IsTrigger = true;
    trigger->RefreshShape();
    return piece;
}
} // namespace

TEST_F(PlayerTest, TransfersRunOnlyWhileStandingStill)
{
    LaunchPlayer();
    Upgrade("Speed", 5.f);
    // Room for everything: 30 stones less the 10 given plus 50 crystals is at most 70, so a full
    // bag can never be what stops the collecting.
    m_Stack->SetMaxCapacity(100);
    m_Stack->GiveCurrency(Stone(), 30);
    FakeNeed* need = Zone("NeedCurrency", {2.f, 0.f, 5.f})->AddComponent<FakeNeed>();
    need->m_Missing = {{Stone(), 10}};
    FakeSource* source = Zone("CollectCurrency", {2.f, 0.f, 5.f})->AddComponent<FakeSource>();
    source->m_Type = Crystal();
    source->m_Left = 50;

    Push({0.f, 1.f});
    // At 5 units a second, 0.7 s covers up to 3.5 units, from z 1 to about 4.5. The zones span z 4
    // to 6, so being past 4.2 shows that the astronaut is inside them while it still runs.
    StepFor(0.7f); // running through both zones
    ASSERT_GT(Position().z, 4.2f);
    EXPECT_TRUE(need->m_Given.empty());
    EXPECT_TRUE(source->m_PickFrames.empty());

    Release();
    StepFor(0.3f);
    EXPECT_TRUE(m_Player->IsGivingCurrency());
    EXPECT_TRUE(m_Player->IsCollectingCurrency());
    EXPECT_FALSE(need->m_Given.empty());
    EXPECT_FALSE(source->m_PickFrames.empty());

    // A tenth of the knob's full travel already counts as moving and ends both transfers.
    Push({0.f, 0.1f});
    Step(2, c_Dt);
    EXPECT_FALSE(m_Player->IsGivingCurrency());
    EXPECT_FALSE(m_Player->IsCollectingCurrency());
    // The wait that follows is as long as the one that produced transfers above, so unchanged
    // counts mean that they really stopped.
    const size_t given = need->m_Given.size(), picked = source->m_PickFrames.size();
    StepFor(0.3f);
    EXPECT_EQ(need->m_Given.size(), given);
    EXPECT_EQ(source->m_PickFrames.size(), picked);
}

TEST_F(PlayerTest, LoosePiecesAndOffersAreTakenOnContact)
{
    LaunchPlayer();
    const glm::vec3 here = m_Spot->GetPosition();
    // A Ref turns false once the piece is gone, so it can still be tested after the pick-up, where
    // a raw pointer would dangle.
    const Ref<Currency> stone = Piece(Stone(), here);
    StepFor(0.1f);
    EXPECT_EQ(m_Player->GetCurrencyCount(Stone()), 1);
    EXPECT_FALSE(stone); // collected at once

    // A full bag leaves pieces that go in it, not the money.
    m_Stack->SetMaxCapacity(1);
    const int alerts = m_StackHud->m_Alerts;
    const Ref<Currency> second = Piece(Stone(), here);
    const Ref<Currency> coin = Piece(Money(), here);
    StepFor(0.1f);
    EXPECT_TRUE(second);
    // One alert for the whole contact: the piece is touched for six frames but reported once.
    EXPECT_EQ(m_StackHud->m_Alerts, alerts + 1);
    EXPECT_FALSE(coin);
    EXPECT_EQ(m_Player->GetCurrencyCount(Money()), 1);

    RVBonus* offer = Zone("RVBonus", here + glm::vec3(0.f, 0.f, 3.f))->AddComponent<RVBonus>();
    Push({0.f, 1.f});
    // The offer spans 2 to 4 units ahead. This run has to end inside it and the 0.8 s run below
    // has to leave it on the far side, both at the template's speed since no Speed upgrade is
    // sent.
    StepFor(0.5f);
    Release();
    StepFor(0.1f);
    EXPECT_TRUE(offer->IsEntered());
    // The life bar is hidden while the astronaut stands in the offer and comes back when it
    // leaves.
    EXPECT_FALSE(m_LifeBar->IsVisible());
    Push({0.f, 1.f});
    StepFor(0.8f);
    EXPECT_FALSE(offer->IsEntered());
    EXPECT_TRUE(m_LifeBar->IsVisible());
}

TEST_F(PlayerTest, GrindsTheTouchedNodeWithItsToolUntilNothingIsLeft)
{
    LaunchPlayer();
    ToolData pick;
    pick.m_ToolPrefab = Template("Tools/Pick");
    pick.m_Currencies = {Stone()};
    m_Tools->m_Tools = {&pick};
    Upgrade("Grinding", 2.5f); // rounds to the even 2
    std::vector<IGrindable*> yielded;
    // Declared after the vector its callback fills, so it is destroyed before that vector.
    Subscription s =
        m_Player->onGrindCurrency.Subscribe([&](IGrindable* _Node) { yielded.push_back(_Node); });

    FakeNode* node =
        Zone("Grindable", m_Spot->GetPosition() + glm::vec3(1.f, 0.f, 0.f))->AddComponent<FakeNode>();
    // Matches the currency listed in the pick's data, which is what pairs this node with that
    // tool.
    node->m_Currency = Stone();
    StepFor(0.1f);
    ASSERT_EQ(m_Player->GetState(), Player::State::GRIND);
    EXPECT_NEAR(Astronaut()->Forward().x, 1.f, 1e-3f); // faces the node
    Tool* tool = m_Player->m_RightHandTr->GetComponentInChildren<Tool>();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->IsPlaying());
    EXPECT_EQ(tool->GetGrinder(), static_cast<IGrinder*>(m_Player));

    tool->GetGrinder()->PlayAnimState("Grind", 0.5f);
    EXPECT_TRUE(m_Animator->IsInState("Grind"));
    // The test strikes the blow itself through the tool's link to its grinder. The list must then
    // hold exactly one count of 2, which also shows that no hit came during the steps before.
    tool->GetGrinder()->GrindHit();
    EXPECT_EQ(node->m_Counts, std::vector<int>{2});
    EXPECT_EQ(yielded, std::vector<IGrindable*>{node});

    // Taken before the grinding ends, because the raw pointer may no longer be used once the tool
    // is destroyed.
    const Ref<Tool> held = tool;
    // The node stays in contact and only its answer changes, so the player has to keep asking
    // while it grinds.
    node->m_CanBeGrinded = false; // exhausted
    StepFor(0.1f);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    EXPECT_FALSE(held);
}

TEST_F(PlayerTest, ShootsTheNearestEnemyInRangeAtItsFireRate)
{
    LaunchPlayer();
    GameObject* far = Create("Far");
    far->SetPosition(m_Spot->GetPosition() + glm::vec3(0.f, 0.f, 8.f)); // out of range
    GameObject* near = Create("Near");
    near->SetPosition(m_Spot->GetPosition() + glm::vec3(4.f, 0.f, 0.f));
    FakeEnemy* outOfRange = far->AddComponent<FakeEnemy>();
    FakeEnemy* enemy = near->AddComponent<FakeEnemy>();
    // The far enemy is registered first, so simply taking the first one in the list would give the
    // wrong target.
    m_Attacks->RegisterAttack(outOfRange);
    m_Attacks->RegisterAttack(enemy);

    // At 60 steps a second 0.35 s is 21 steps, so shots fall about 22 steps apart: 0, 22 and 44
    // fit in this second, 66 does not.
    StepFor(1.f); // shots at 0, then each time more than 0.35 s have passed
    EXPECT_TRUE(m_Player->IsAttacking());
    EXPECT_TRUE(m_Player->m_GunGo->IsActiveSelf());
    EXPECT_EQ(CountObjects("Bullet"), 3);
    const Bullet* bullet = FindObjectOfType<Bullet>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetTargetable(), static_cast<IAttack*>(enemy));
    EXPECT_EQ(bullet->GetAttacker(), static_cast<IAttack*>(m_Player));
    EXPECT_TRUE(m_Animator->IsInState("IdleAttack"));

    // The enemy stays registered, so the player must notice the death through IsDead, and within
    // one step.
    enemy->m_Dead = true;
    Step(1, c_Dt);
    EXPECT_FALSE(m_Player->IsAttacking());
    EXPECT_FALSE(m_Player->m_GunGo->IsActiveSelf());
    // The far enemy is still alive and registered during this second, so the unchanged count also
    // shows that it is out of range.
    StepFor(1.f);
    EXPECT_EQ(CountObjects("Bullet"), 3);

    // Killed while it shoots: the gun goes away with the fight.
    enemy->m_Dead = false;
    Step(1, c_Dt);
    ASSERT_TRUE(m_Player->m_GunGo->IsActiveSelf());
    // No step follows before the check: the gun has to be hidden within the TakeDamage call
    // itself.
    m_Player->TakeDamage(enemy, 100.f);
    EXPECT_FALSE(m_Player->m_GunGo->IsActiveSelf());
}
