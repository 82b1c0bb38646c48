/*
 * Takes a Revivable_SpaceShip through payment, the wait for the last worker and the takeoff, in a
 * headless scene stepped by hand. FakeLevel answers the ship's question about the workers and
 * records the pulses it is asked for, while a subscription collects each new game phase. The tests
 * judge the ship by those two records, its state name and its position.
 */
#include "SceneFixture.h"

#include "frame/FSMManager.h"
#include "platform/render/scene/MeshFilter.h"
#include "platform/render/scene/MeshRenderer.h"
#include "revival/Revivable_SpaceShip.h"
#include "revival/RevivalLinks.h"

using namespace Engine;

namespace
{
// The level's worker goal and the HUD's worker counter, as the ship sees them.
struct FakeLevel : Component, IWorkerGoal, IWorkerHud
{
    // True from the start, so a test that wants the ship held back must clear it before paying.
    bool m_AllRescued = true;
    std::vector<glm::vec4> m_Pulses;
    bool IsWorkerGoalValidated() const override { return m_AllRescued; }
    void EnableWorkerCounter(bool) override {}
    void SetWorkerCount(int, int) override {}
    void PlayWorkerPulse(const glm::vec4& _Color) override { m_Pulses.push_back(_Color); }
};
} // namespace

class SpaceShipTest : public SceneTest
{
protected:
    FSMManager* m_Fsm = nullptr;
    FakeLevel* m_Level = nullptr;
    Revivable_SpaceShip* m_Ship = nullptr;
    std::vector<GamePhase> m_Phases;
    // The event belongs to the class FSMManager, not to an instance, and the handler captures
    // this, so the fixture itself holds the subscription.
    Subscription m_PhaseLog;

    void SetUp() override
    {
        m_Scene.BeginBatch();
        m_Fsm = Create("FSMManager")->AddComponent<FSMManager>();
        m_Level = Create("Level")->AddComponent<FakeLevel>();
        GameObject* ship = Create("Ship");
        ship->SetPosition({3.f, 1.f, 4.f});
        m_Ship = ship->AddComponent<Revivable_SpaceShip>();
        m_Ship->m_TakeoffDuration = 2.f;
        m_Ship->m_TakeoffHeight = 30.f;
        // Ends at half the height: the rise must still end at the top.
        m_Ship->m_TakeoffCurve = AnimationCurve::Linear(0.f, 0.f, 1.f, 0.5f);
        m_Scene.EndBatch();
        m_PhaseLog = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase _New)
                                                              { m_Phases.push_back(_New); });
        Step();
        m_Fsm->ChangePhase(GamePhase::GAME);
        // Drops the phases logged on the way to GAME, so each test sees only the changes it
        // causes.
        m_Phases.clear();
    }
};

TEST_F(SpaceShipTest, PaidShipWaitsForEveryWorkerBeforeTheLaunch)
{
    m_Ship->CheckValidation(); // not paid: nothing
    EXPECT_TRUE(m_Phases.empty());
    EXPECT_TRUE(m_Level->m_Pulses.empty());

    m_Level->m_AllRescued = false;
    m_Ship->OnNeedValidated();
    EXPECT_TRUE(m_Ship->IsValidated());
    EXPECT_TRUE(m_Phases.empty());
    ASSERT_EQ(m_Level->m_Pulses.size(), 1u);
    EXPECT_EQ(m_Level->m_Pulses[0], glm::vec4(1.f, 0.f, 0.f, 1.f));
    EXPECT_STREQ(m_Ship->GetShipState(), "REPAIRED");

    // The last worker rescued, the astronaut walks into the ship's zone again.
    m_Level->m_AllRescued = true;
    // The same call did nothing while the ship was unpaid. Now it moves the phase on, and with the
    // goal met it sends no second pulse.
    m_Ship->CheckValidation();
    EXPECT_EQ(m_Phases, std::vector<GamePhase>{GamePhase::WAITING_TO_LAUNCH});
    EXPECT_EQ(m_Level->m_Pulses.size(), 1u);
}

TEST_F(SpaceShipTest, PayingWithEveryWorkerRescuedWaitsAtOnce)
{
    m_Ship->OnNeedValidated();
    EXPECT_EQ(m_Phases, std::vector<GamePhase>{GamePhase::WAITING_TO_LAUNCH});
    EXPECT_TRUE(m_Level->m_Pulses.empty());
}

TEST_F(SpaceShipTest, TakeoffFadesTheGroundThenRisesExactlyToItsHeightAndOpensTheMap)
{
    m_Scene.BeginBatch();
    GameObject* pad = Create("Pad", m_Ship->GetGameObject());
    pad->AddComponent<MeshFilter>();
    auto* renderer = pad->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>();
    material->SetColour("_Color", {0.4f, 0.9f, 1.f, 0.35f});
    renderer->SetSharedMaterial(0, material);
    m_Ship->m_GroundEffect = renderer;
    m_Scene.EndBatch();

    m_Fsm->ChangePhase(GamePhase::LAUNCH);
    EXPECT_STREQ(m_Ship->GetShipState(), "TAKEOFF");
    Step(30); // the half-second wait
    EXPECT_EQ(m_Ship->GetGameObject()->GetPosition(), glm::vec3(3.f, 1.f, 4.f));
    // 15 frames are 0.25 s, half of the fade: alpha falls from 0.35 to 0.175 while the colour
    // stays.
    Step(15);
    EXPECT_NEAR(renderer->GetMaterial()->GetColour("_Color").a, 0.175f, 0.02f);
    EXPECT_EQ(glm::vec3(renderer->GetMaterial()->GetColour("_Color")), glm::vec3(0.4f, 0.9f, 1.f));
    Step(16);
    EXPECT_EQ(renderer->GetMaterial()->GetColour("_Color").a, 0.f);
    Step(60); // half the rise, along the curve: a quarter of the height
    // Halfway through the 2 s the curve gives 0.25, and 0.25 * 30 = 7.5 above the start at y = 1.
    EXPECT_NEAR(m_Ship->GetGameObject()->GetPosition().y, 1.f + 7.5f, 0.6f);
    EXPECT_EQ(m_Phases.back(), GamePhase::LAUNCH);
    // Two frames more than the rise still needs. The curve alone would end at 1 + 0.5 * 30 = 16,
    // so exactly 31 shows that the end position is set from the full height.
    Step(62);
    EXPECT_EQ(m_Ship->GetGameObject()->GetPosition(), glm::vec3(3.f, 31.f, 4.f));
    EXPECT_EQ(m_Phases.back(), GamePhase::META_VIEW);
}
