/*
 * Runs the astronaut through life and death, blocking, respawning, moving, the desk and the
 * launch, on the scene that LaunchPlayer builds. A test sets its upgrades, zones and position,
 * drives the stick with Push and Release, and advances time by frames with Step or by seconds with
 * StepFor. It then checks the state, the position and what the HUD, stack and save report.
 * Expected distances are speed times time, so most tolerances allow for a frame or so of movement.
 */
#include "player/PlayerTestFixture.h"

#include "platform/core/Math.h"
#include "platform/input/Input.h"

using namespace Engine;

namespace
{
// Compares axis by axis, so the tolerance bounds each coordinate and not the distance: at 0.05 two
// points may lie almost 0.09 apart.
void ExpectNear(const glm::vec3& _A, const glm::vec3& _B, float _Tolerance = 0.05f)
{
    EXPECT_NEAR(_A.x, _B.x, _Tolerance);
    EXPECT_NEAR(_A.y, _B.y, _Tolerance);
    EXPECT_NEAR(_A.z, _B.z, _Tolerance);
}
} // namespace

// Damage leaves 4 life, and 2 s at 4 per second would reach 12, so the cap at 10 is what is
// tested. Outside, 180 per second takes 3 per frame: 10, 7, 4, 1. The bar and the bubble still
// show the 4 of the frame before: 4 / 10 = 0.4, and 0.7 + 0.9 * 0.4 = 1.06.
TEST_F(PlayerTest, LifeStaysWithinItsBoundsAndDeathComesInTheFrameItRunsOut)
{
    LaunchPlayer();
    Oxygen(m_Spot->GetPosition(), 5.f);
    Upgrade("Life", 10.f);
    m_Player->TakeDamage(nullptr, 6.f);
    StepFor(2.f); // 4 life per second inside, but never above full
    EXPECT_TRUE(m_Player->IsInBubble());
    EXPECT_FLOAT_EQ(m_Player->GetLife(), 10.f);

    m_Player->m_DecreaseLifeSpeed = 180.f; // 3 per frame outside
    Teleport({15.f, 0.f, 0.f});
    Step(3, c_Dt);
    EXPECT_FALSE(m_Player->IsInBubble());
    EXPECT_NEAR(m_Player->GetLife(), 1.f, 1e-3f);
    EXPECT_NEAR(m_LifeBar->GetFillAmount(), 0.4f, 1e-4f);   // a frame behind the life
    EXPECT_NEAR(m_Player->GetBubbleRadius(), 1.06f, 1e-4f); // 1.6 at full life, 0.7 at none
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);

    Step(1, c_Dt);
    EXPECT_EQ(m_Player->GetState(), Player::State::DIE); // the frame life reaches 0
    // Subtracting 3 from 1 would give -2, so -1 is a value set by dying and not the remainder.
    EXPECT_FLOAT_EQ(m_Player->GetLife(), -1.f);
    EXPECT_NEAR(m_LifeBar->GetFillAmount(), 0.1f, 1e-4f); // still the value from before that frame
    EXPECT_FALSE(m_Player->GetBubble()->IsActive());
    Step(1, c_Dt);
    EXPECT_TRUE(m_Animator->IsInState("Die"));
}

// No frame is stepped between the blow and the checks: the stack and the save must both be up to
// date when TakeDamage returns.
TEST_F(PlayerTest, DeathEmptiesOnlyLosableCurrenciesAndSavesAtOnce)
{
    LaunchPlayer();
    m_Stack->GiveCurrency(Money(), 5);
    m_Stack->GiveCurrency(Stone(), 7);   // losable, in the bag
    m_Stack->GiveCurrency(Crystal(), 3); // kept
    m_Stack->GiveCurrency(Fuel(), 4);    // losable, out of the bag
    m_Player->TakeDamage(nullptr, 100.f);
    ASSERT_TRUE(m_Player->IsDead());

    EXPECT_EQ(m_Player->GetCurrencyCount(Money()), 5);
    EXPECT_EQ(m_Player->GetCurrencyCount(Stone()), 0);
    EXPECT_EQ(m_Player->GetCurrencyCount(Crystal()), 3);
    EXPECT_EQ(m_Player->GetCurrencyCount(Fuel()), 0);
    EXPECT_EQ(Save().GetCurrency("Stone", false), 0);
    EXPECT_EQ(Save().GetCurrency("Fuel", false), 0);
    EXPECT_EQ(Save().GetCurrency("Crystal", true), 3);
    EXPECT_EQ(Save().GetCurrency("Money", true), 5);

    // Hit again while lying dead: not a second death.
    m_Stack->GiveCurrency(Stone(), 2);
    m_Player->TakeDamage(nullptr, 100.f);
    EXPECT_EQ(m_Player->GetCurrencyCount(Stone()), 2);
}

// Outside the oxygen life falls by 1 per second, as the half second after unblocking shows. A
// blocked second that still breathed would leave about 9, and the blow of 3 even less, so a value
// above 9.9 rules out both.
TEST_F(PlayerTest, BlockedAstronautNeitherMovesNorBreathesNorTakesDamage)
{
    LaunchPlayer();
    Upgrade("Life", 10.f);
    std::vector<bool> blocked;
    Subscription s = m_Player->onPlayerBlocked.Subscribe([&](bool _B) { blocked.push_back(_B); });
    Teleport({15.f, 0.f, 0.f}); // no oxygen anywhere
    Step(1, c_Dt);
    m_Player->SetBlocked(true);
    EXPECT_FALSE(m_Hud->AreButtonsEnabled());
    Push({1.f, 0.f});
    StepFor(1.f);
    m_Player->TakeDamage(nullptr, 3.f);
    EXPECT_NEAR(Position().x, 15.f, 0.05f);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    const float kept = m_Player->GetLife();
    EXPECT_GT(kept, 9.9f);

    Release();
    m_Player->SetBlocked(false);
    EXPECT_TRUE(m_Hud->AreButtonsEnabled());
    StepFor(0.5f);
    EXPECT_NEAR(m_Player->GetLife(), kept - 0.5f, 0.05f);

    // A pan that starts while it lies dead leaves it dead: it still respawns.
    m_Player->TakeDamage(nullptr, 100.f);
    m_Player->SetBlocked(true);
    EXPECT_TRUE(m_Player->IsDead());
    // Just past the 3 s respawn delay. The delay must go on while blocked, and the state must be
    // SPAWN, not the IDLE that blocking gives a living astronaut.
    StepFor(3.1f);
    EXPECT_EQ(m_Player->GetState(), Player::State::SPAWN);
    EXPECT_EQ(blocked, (std::vector<bool>{true, false, true}));
}

// Crystal is used because death doesn't take it, so there is still something to pay with after the
// respawn. The oxygen around the spot keeps life full during the wait.
TEST_F(PlayerTest, RespawnsAtTheSpotAfterThreeSecondsAndGivesNothingUntilItMovedAndStopped)
{
    LaunchPlayer();
    Upgrade("Life", 10.f);
    Oxygen(m_Spot->GetPosition(), 4.f);
    m_Stack->GiveCurrency(Crystal(), 10);
    FakeNeed* need = Zone("NeedCurrency", m_Spot->GetPosition(), 1.5f)->AddComponent<FakeNeed>();
    need->m_Missing = {{Crystal(), 5}};
    Teleport({15.f, 0.f, 0.f});
    Step(1, c_Dt);
    m_Player->TakeDamage(nullptr, 100.f);

    StepFor(2.9f);
    EXPECT_TRUE(m_Player->IsDead());
    EXPECT_NEAR(Position().x, 15.f, 0.05f);
    StepFor(0.2f);
    EXPECT_EQ(m_Player->GetState(), Player::State::SPAWN);
    ExpectNear(Position(), m_Spot->GetPosition());
    EXPECT_FLOAT_EQ(m_Player->GetLife(), 10.f);
    EXPECT_FLOAT_EQ(m_Player->GetBubbleRadius(), m_Player->m_BubbleRadiusRange.y);
    EXPECT_TRUE(m_Player->GetBubble()->IsActive());

    StepFor(1.f); // standing in the zone, but not yet stopped after moving
    EXPECT_TRUE(need->m_Given.empty());
    // A tiny push for two frames is enough to count as moving but keeps the astronaut well inside
    // the 1.5 zone, so the stop that follows happens there.
    Push({0.05f, 0.f});
    Step(2, c_Dt);
    EXPECT_EQ(m_Player->GetState(), Player::State::RUN);
    Release();
    StepFor(0.5f);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    EXPECT_FALSE(need->m_Given.empty());
}

// Half of 5 units per second for 1 s moves x from 2 to 4.5. The second push would cover 30 units
// in 6 s with only about 21 to the edge, so the mesh must stop it. The key counts as a full push:
// 0.5 s at 5 gives 2.5.
TEST_F(PlayerTest, MovesAlongTheStickOrTheKeysAndStaysOnTheMesh)
{
    LaunchPlayer();
    Upgrade("Speed", 5.f);
    Push({0.5f, 0.f}); // half a push: half the speed, a slower run
    StepFor(1.f);
    EXPECT_EQ(m_Player->GetState(), Player::State::RUN);
    ExpectNear(Position(), {4.5f, 0.f, 1.f}, 0.1f);
    EXPECT_NEAR(m_Animator->GetFloat(Player::c_SpeedFactor), 0.45f + 0.5f * 0.55f, 1e-4f);
    ExpectNear(Astronaut()->Forward(), {1.f, 0.f, 0.f}, 1e-3f);

    Push({0.f, -1.f}); // towards the edge at z = -20, and on
    StepFor(6.f);
    EXPECT_GT(Position().z, -20.f);
    EXPECT_LT(Position().z, -19.f);
    EXPECT_NEAR(Position().y, 0.f, 0.05f);

    Release();
    StepFor(0.1f);
    const float x = Position().x;
    Input::KeyChanged("Left", true); // the desktop help: a full push
    StepFor(0.5f);
    Input::KeyChanged("Left", false);
    EXPECT_NEAR(Position().x, x - 2.5f, 0.15f);
}

// From z = 1, 0.6 s at 5 units per second ends near the middle of the zone at z = 4. The desk
// opens as soon as the walk begins, not on arrival, and closing it is what gives the buttons back.
TEST_F(PlayerTest, StoppingInTheDeskZoneWalksToTheDeskSpotAndOpensTheDesk)
{
    LaunchPlayer();
    Upgrade("Speed", 5.f);
    int reached = 0;
    Subscription s = m_DeskCharacter->onReached.Subscribe([&] { ++reached; });
    Zone("Upgrade", {2.f, 0.f, 4.f}, 1.5f);
    Push({0.f, 1.f});
    StepFor(0.6f);
    Release();
    Step(1, c_Dt);
    ASSERT_EQ(m_Player->GetState(), Player::State::GO_TO_DESK);
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(m_DeskView->m_Shown);
    EXPECT_FALSE(m_DeskView->m_FromUI);
    EXPECT_FALSE(m_Hud->AreButtonsEnabled());

    // A straight walk at its speed; the stick does not steer it.
    const glm::vec3 from = Position();
    const glm::vec3 to = m_DeskSpot->GetPosition();
    Push({1.f, 0.f});
    StepFor(0.5f);
    const glm::vec3 along = glm::normalize(to - from);
    EXPECT_NEAR(glm::dot(Position() - from, along), 2.5f, 0.1f);
    // along has length 1, so the length of this cross product is the distance from the straight
    // line. Any steering by the held stick would make it grow.
    EXPECT_NEAR(glm::length(glm::cross(Position() - from, along)), 0.f, 1e-3f);
    Release();

    StepFor(1.5f);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    ExpectNear(Position(), to, 1e-4f);
    ExpectNear(Astronaut()->Forward(), m_DeskSpot->Forward(), 1e-4f);
    EXPECT_FALSE(m_Hud->AreButtonsEnabled()); // until the desk closes

    m_Player->EnableDesk(false, false);
    EXPECT_FALSE(m_DeskView->m_Shown);
    EXPECT_TRUE(m_Hud->AreButtonsEnabled());
}

TEST_F(PlayerTest, WithoutADeskScreenTheDeskStaysClosedAndTheAstronautFree)
{
    // Must be set before LaunchPlayer, which builds the scene. Both ways to the desk are then
    // tried, stopping in the zone and the HUD button, and neither may leave the astronaut stuck
    // with its buttons off.
    m_WithDeskView = false;
    LaunchPlayer();
    Zone("Upgrade", {2.f, 0.f, 2.5f}, 1.f);
    Push({0.f, 1.f});
    StepFor(0.3f);
    Release();
    Step(1, c_Dt);                    // stopped in the desk zone
    m_Player->EnableDesk(true, true); // the HUD's desk button
    EXPECT_FALSE(m_Player->IsOnDesk());
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    EXPECT_TRUE(m_Hud->AreButtonsEnabled());

    const glm::vec3 from = Position();
    Push({1.f, 0.f});
    StepFor(0.5f);
    EXPECT_GT(glm::distance(Position(), from), 1.f);
}

// The walk of 12 units takes 2.4 s, so the checks at 2.3 and 2.5 s lie on either side of the
// arrival. The state, the kinematic body and the hidden life bar are checked before any frame
// runs, so they must change within ChangePhase itself.
TEST_F(PlayerTest, WaitingToLaunchWalksToTheSpaceshipThenLaunches)
{
    LaunchPlayer();
    Upgrade("Speed", 5.f);
    m_Fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    EXPECT_EQ(m_Player->GetState(), Player::State::GO_TO_SPACESHIP);
    EXPECT_TRUE(m_Player->m_Rigidbody->m_IsKinematic);
    EXPECT_FALSE(m_LifeBar->IsVisible());
    StepFor(2.3f); // 12 units at 5 per second
    EXPECT_EQ(m_Fsm->CurrentPhase, GamePhase::WAITING_TO_LAUNCH);
    StepFor(0.2f);
    EXPECT_EQ(m_Fsm->CurrentPhase, GamePhase::LAUNCH);
    EXPECT_EQ(m_Player->GetState(), Player::State::NOTHING);
    ExpectNear(Position(), m_Ship->GetPosition(), 1e-4f);
    EXPECT_FALSE(m_Player->m_ModelGo->IsActiveSelf());
}

// At 40 units per second one frame covers 0.67 units, over ten times the blocker's thickness of
// 0.05, so looking only at where a step ends would let the astronaut through. The lower bound of 3
// proves that it did walk up to the blocker from x = 2.
TEST_F(PlayerTest, AThinBlockerStopsTheAstronautAtAnySpeed)
{
    // A switched blocker a few centimetres thick across the way: only the agent radius makes its cut.
    LaunchPlayer(
        [&]
        {
            GameObject* blocker = Create("Blocker");
            blocker->SetPosition({4.f, 0.f, 1.f});
            auto* obstacle = blocker->AddComponent<NavMeshObstacle>();
            obstacle->m_Size = {0.05f, 2.f, 8.f};
            obstacle->m_Center = {0.f, 1.f, 0.f};
        });
    for (float speed : {5.f, 12.f, 25.f, 40.f})
    {
        SCOPED_TRACE(speed);
        Teleport({2.f, 0.f, 1.f});
        Upgrade("Speed", speed);
        Push({1.f, 0.f});
        StepFor(1.f);
        Release();
        StepFor(0.1f);
        EXPECT_LT(Position().x, 4.f);
        EXPECT_GT(Position().x, 3.f);
    }
}
