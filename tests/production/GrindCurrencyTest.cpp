// Resource nodes: the spread of the grind count, steps with their rewards and looks, the exhausted
// step, revival, the thrown pieces, regrowth and the workers' shaking hits.
#include "production/GrindFixture.h"

#include "platform/core/Math.h"
#include "platform/nav/NavComponents.h"

#include <nlohmann/json.hpp>

using namespace Engine;

TEST_F(GrindTest, SpreadsTheGrindCountOverTheSteps)
{
    struct Case
    {
        int m_GrindCount;
        std::vector<int> m_Hits; // on the three steps that can be ground
    };
    const Case cases[] = {
        {0, {5, 5, 5}},   {1, {5, 5, 5}}, // the one extra hit belongs to the exhausted step
        {3, {5, 4, 4}},                   // the last three steps lose one
        {6, {4, 4, 3}},                   // every step loses one, the last two one more
        {100, {1, 1, 1}},                 // never fewer than one
        {-9, {7, 7, 7}},                  // a negative count (no authored upgrade gives one) asks more
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_GrindCount);
        LaunchNode();
        std::vector<int> hits;
        while (m_Node->CanBeGrinded())
            hits.push_back(HitsToNextStep(c.m_GrindCount));
        EXPECT_EQ(hits, c.m_Hits);
    }
}

TEST_F(GrindTest, EachCompletedStepThrowsItsRewardAndShowsTheNextLook)
{
    LaunchNode();
    EXPECT_TRUE(StepAt(0).m_Container->IsActiveSelf());
    for (int i = 1; i < c_Steps; ++i)
        EXPECT_FALSE(StepAt(i).m_Container->IsActiveSelf()) << "only the current step shows";
    EXPECT_EQ(Looks(StepAt(0).m_ReviveTransfosContainer), (std::vector<std::string>{"stop", "play at once"}));
    EXPECT_EQ(Looks(StepAt(0).m_DeadTransfosContainer), std::vector<std::string>{"stop"});

    // A hit that completes nothing shakes the step's model.
    EXPECT_FALSE(m_Node->GrindHit({1.f, 0.f, 0.f}, 1));
    EXPECT_EQ(m_Node->GetHitCount(), 1);
    EXPECT_EQ(CountObjects("Burst"), 1);
    Step(6, c_Dt);
    EXPECT_GT(StepAt(0).m_Model->GetLocalScale().x, 2.5f);
    StepFor(0.2f);
    EXPECT_FLOAT_EQ(StepAt(0).m_Model->GetLocalScale().x, 2.f) << "the curve brings it back";

    EXPECT_EQ(HitsToNextStep(1), 4);
    EXPECT_EQ(Pieces().size(), 2u);
    EXPECT_FALSE(StepAt(0).m_Container->IsActiveSelf());
    EXPECT_TRUE(StepAt(1).m_Container->IsActiveSelf());
    EXPECT_EQ(Looks(StepAt(1).m_ReviveTransfosContainer), (std::vector<std::string>{"stop", "play at once"}));
    EXPECT_EQ(m_Node->GetHitCount(), 0);
    EXPECT_TRUE(m_Node->GetComponent<NavMeshObstacle>()->IsEnabled());

    HitsToNextStep(1);
    HitsToNextStep(1);
    EXPECT_EQ(Pieces().size(), 2u + 3u + 4u) << "the exhausted step throws nothing";
    EXPECT_EQ(m_Node->GetStepIndex(), c_Steps - 1);
    EXPECT_FALSE(m_Node->CanBeGrinded());
    EXPECT_FALSE(m_Node->GetComponent<NavMeshObstacle>()->IsEnabled()) << "the way through is open";
    nlohmann::json entry;
    m_Node->WriteState(entry);
    EXPECT_EQ(entry,
              (nlohmann::json{
                  {"currency", "Stone"}, {"step", 3}, {"steps", 4}, {"grindable", false}, {"hits", 0}}));

    // A late hit (a second grinder in the same frame) finds no step to drop to.
    EXPECT_FALSE(m_Node->GrindHit({1.f, 0.f, 0.f}, 100));
    EXPECT_EQ(m_Node->GetStepIndex(), c_Steps - 1);
    EXPECT_EQ(m_Node->GetHitCount(), 0);
    EXPECT_EQ(Pieces().size(), 9u);
}

TEST_F(GrindTest, OnlyARevivedNodeCanBeGround)
{
    LaunchNode(false);
    EXPECT_FALSE(m_Node->CanBeGrinded());
    EXPECT_FALSE(m_Node->GrindHit({1.f, 0.f, 0.f}, 100));
    EXPECT_EQ(m_Node->GetHitCount(), 0);
    EXPECT_FALSE(m_Node->IsRespawning());
    EXPECT_EQ(CountObjects("Burst"), 0);

    // The astronaut's own bubble revives it for a moment.
    m_Revivable->ReviveTemporary(true, false);
    EXPECT_TRUE(m_Node->CanBeGrinded());
    EXPECT_EQ(Looks(StepAt(0).m_ReviveTransfosContainer).back(), "play");
    m_Revivable->ReviveTemporary(false, false);
    EXPECT_FALSE(m_Node->CanBeGrinded());
    EXPECT_EQ(Looks(StepAt(0).m_DeadTransfosContainer), (std::vector<std::string>{"stop", "stop", "play"}));
}

TEST_F(GrindTest, RewardsFlyAroundThenWaitBeforeTheyCanBeTakenAndVanishWhenLeft)
{
    LaunchNode();
    m_Node->GetGameObject()->SetRotation(EulerDegrees({0.f, 30.f, 0.f}));
    ASSERT_TRUE(m_Node->GrindHit({1.f, 0.f, 0.f}, 100));
    std::vector<Currency*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (Currency* piece : pieces)
    {
        EXPECT_EQ(piece->GetGameObject()->GetParent(), nullptr);
        EXPECT_NEAR(glm::dot(piece->GetGameObject()->GetRotation(), m_Node->GetGameObject()->GetRotation()),
                    1.f, 1e-5f);
        EXPECT_FALSE(piece->m_Trigger->IsEnabled());
    }
    StepFor(0.25f);
    EXPECT_NEAR(pieces[0]->GetGameObject()->GetPosition().y, 2.f, 0.2f) << "half way up the arc";
    StepFor(0.3f);
    glm::vec3 directions[2];
    for (int i = 0; i < 2; ++i)
    {
        const glm::vec3 p = pieces[size_t(i)]->GetGameObject()->GetPosition();
        EXPECT_NEAR(p.y, 0.f, 1e-4f);
        const float distance = glm::length(glm::vec2(p.x, p.z));
        EXPECT_GE(distance, 1.5f);
        EXPECT_LE(distance, 2.5f);
        directions[i] = glm::normalize(glm::vec3(p.x, 0.f, p.z));
        EXPECT_FALSE(pieces[size_t(i)]->m_Trigger->IsEnabled()) << "landed, still waiting";
    }
    EXPECT_NEAR(glm::dot(directions[0], directions[1]), -1.f, 1e-3f) << "spread evenly around the node";
    StepFor(0.3f);
    for (Currency* piece : pieces)
        EXPECT_TRUE(piece->m_Trigger->IsEnabled());

    const Ref<Currency> left = pieces[0];
    StepFor(28.f);
    EXPECT_TRUE(left);
    StepFor(1.5f);
    EXPECT_FALSE(left) << "30 seconds after the throw";
}

TEST_F(GrindTest, RegrowsOnlyOnceTheDelayIsOverAndTheAstronautIsAway)
{
    LaunchNode(true, {3.f, 0.f, 0.f}); // within the safe radius
    while (m_Node->CanBeGrinded())
        HitsToNextStep(100);
    StepFor(60.f);
    EXPECT_EQ(m_Node->GetStepIndex(), c_Steps - 1) << "never while the astronaut stays near";

    m_Astronaut->SetPosition({0.f, 5.f, 4.1f}); // height does not count
    Step(1, c_Dt);
    EXPECT_EQ(m_Node->GetStepIndex(), 0);
    EXPECT_FALSE(m_Node->IsRespawning());
    EXPECT_TRUE(m_Node->CanBeGrinded());
    EXPECT_TRUE(StepAt(0).m_Container->IsActiveSelf());
    EXPECT_FALSE(StepAt(c_Steps - 1).m_Container->IsActiveSelf());
    EXPECT_TRUE(m_Node->GetComponent<NavMeshObstacle>()->IsEnabled());
    // The dead look at once, then the revived look grows back.
    const std::vector<std::string>& dead = Looks(StepAt(0).m_DeadTransfosContainer);
    const std::vector<std::string>& revived = Looks(StepAt(0).m_ReviveTransfosContainer);
    EXPECT_EQ(dead.back(), "stop");
    EXPECT_EQ(dead[dead.size() - 2], "play at once");
    EXPECT_EQ(revived.back(), "play");

    // A partly ground node regrows the same way; every counted hit starts the delay again.
    m_Node->GrindHit({1.f, 0.f, 0.f}, 1);
    StepFor(5.f);
    m_Node->GrindHit({1.f, 0.f, 0.f}, 1);
    StepFor(9.9f);
    EXPECT_EQ(m_Node->GetHitCount(), 2);
    StepFor(0.2f);
    EXPECT_EQ(m_Node->GetHitCount(), 0);
    EXPECT_FALSE(m_Node->IsRespawning());
}

TEST_F(GrindTest, AWorkersHitOnlyShakes)
{
    LaunchNode();
    m_Node->GrindHitPassive({1.f, 0.f, 0.f});
    EXPECT_EQ(CountObjects("Burst"), 1);
    EXPECT_EQ(m_Node->GetHitCount(), 0);
    EXPECT_FALSE(m_Node->IsRespawning());
    Step(6, c_Dt);
    EXPECT_GT(StepAt(0).m_Model->GetLocalScale().x, 2.5f);
}
