/*
 * Checks how revivables answer to circles around them, and how a path follower moves once revived.
 * The tests place circles and revivables, let frames pass with Step, then compare the calls
 * recorded by the dead and revived looks with the events in a RevivedLog. The first frame counts
 * as a restore and shows its result at once; what is covered later is animated.
 */
#include "RevivalFixture.h"

#include "platform/anim/PathSpline.h"
#include "revival/Revivable_FollowPath.h"
#include "revival/Revivable_Prop.h"

#include <nlohmann/json.hpp>

using namespace Engine;

using Calls = std::vector<std::string>;
using Events = std::vector<std::pair<bool, bool>>;

TEST_F(RevivalTest, TheFirstFrameRestoresCoveredObjectsAtOnceAndLaterBubblesAnimate)
{
    AddCircle({0, 0, 0}, 5.f);
    auto* restored = AddRevivable<Revivable_Prop>({2, 0, 0});
    auto* later = AddRevivable<Revivable_Prop>({9, 0, 0});
    // Attached before the first step so that its events are caught. Each event pairs the new state
    // with whether it was shown at once: {true, true} for a restore, {true, false} for an animated
    // revival.
    RevivedLog restoredLog(*restored), laterLog(*later);
    Step();
    EXPECT_EQ(LookCalls(restored->m_DeadTransfosContainer), Calls({"stop"}));
    EXPECT_EQ(LookCalls(restored->m_ReviveTransfosContainer), Calls({"play at once"}));
    EXPECT_EQ(restoredLog.m_Events, Events({{true, true}}));
    EXPECT_TRUE(LookCalls(later->m_ReviveTransfosContainer).empty());

    // 2 units from the second prop and so within its radius of 3; the first circle ended at 5,
    // short of the prop at 9.
    AddCircle({9, 0, 2}, 3.f);
    Step(2);
    EXPECT_TRUE(later->IsRevived());
    EXPECT_EQ(LookCalls(later->m_ReviveTransfosContainer), Calls({"play"}));
    EXPECT_EQ(laterLog.m_Events, Events({{true, false}}));
}

TEST_F(RevivalTest, ThePlayersBubbleRevivesForTheMomentAndARealBubbleKeepsTheLook)
{
    auto* flower =
        AddRevivable<Revivable_Prop>({6, 0, 0}, [](Revivable_Prop& _R) { _R.m_IsTemporaryRevivable = true; });
    auto* rock = AddRevivable<Revivable_Prop>({6, 0, 1}); // not temporary: the bubble does nothing
    RevivedLog log(*flower);
    Circle* player = AddCircle({6, 0, 0}, 2.f, true);
    Step(2);
    EXPECT_TRUE(flower->IsTemporaryRevived());
    EXPECT_FALSE(flower->IsRevived());
    EXPECT_FALSE(rock->IsTemporaryRevived());

    // Moving the bubble away undoes the revival, and the two looks swap: the revived one stops and
    // the dead one plays again.
    player->GetGameObject()->SetPosition({20, 0, 0});
    player->SetRadius(2.f);
    Step();
    EXPECT_FALSE(flower->IsTemporaryRevived());
    EXPECT_EQ(LookCalls(flower->m_ReviveTransfosContainer), Calls({"play", "stop"}));
    EXPECT_EQ(LookCalls(flower->m_DeadTransfosContainer), Calls({"stop", "play"}));
    EXPECT_EQ(log.m_Events, Events({{true, false}, {false, false}}));

    player->GetGameObject()->SetPosition({6, 0, 0});
    player->SetRadius(2.f);
    Step();
    // Cleared while the flower is temporarily revived, so what follows records just the change to
    // a real revival. The look already shows and is not played again, but the event is still sent.
    log.m_Events.clear();
    LookCalls(flower->m_ReviveTransfosContainer).clear();
    AddCircle({6, 0, 0}, 4.f);
    Step(2);
    EXPECT_TRUE(flower->IsRevived());
    EXPECT_FALSE(flower->IsTemporaryRevived());
    EXPECT_TRUE(LookCalls(flower->m_ReviveTransfosContainer).empty());
    EXPECT_EQ(log.m_Events, Events({{true, false}}));

    player->GetGameObject()->SetPosition({20, 0, 0});
    player->SetRadius(2.f);
    Step();
    EXPECT_TRUE(flower->IsRevived()); // final
    EXPECT_EQ(log.m_Events.size(), 1u);
}

TEST_F(RevivalTest, TheStateDumpNamesTheKindAndItsFlags)
{
    auto* prop = AddRevivable<Revivable_Prop>({0, 0, 0});
    Step();
    // Called directly, this works even though the prop is not marked as temporarily revivable;
    // that mark decides how it answers to the player's bubble.
    prop->ReviveTemporary(true, false);
    nlohmann::json entry;
    prop->WriteState(entry);
    EXPECT_STREQ(prop->GetStateKind(), "Revivable_Prop");
    EXPECT_EQ(entry, nlohmann::json::parse(R"({"revived": false, "temporary": true})"));
}

TEST_F(RevivalTest, APathFollowerTravelsItsLoopOnceRevived)
{
    GameObject* track = Create("Track");
    track->SetPosition({10, 0, 0});
    auto* path = track->AddComponent<PathSpline>();
    // The points are relative to the track at x = 10, so the corner (4, 0, 0) lies at x = 14 in
    // the world. The last point joins the first: four sides of 4 units.
    path->m_Points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}; // a loop of 16
    GameObject* rover = Create("Rover");
    auto* follower = AddRevivable<Revivable_FollowPath>({10, 0, 0},
                                                        [&](Revivable_FollowPath& _R)
                                                        {
                                                            _R.m_Path = path;
                                                            _R.m_ModelTr = rover;
                                                            _R.m_Speed = 2.f;
                                                            _R.m_Height = 0.5f;
                                                        });
    EXPECT_TRUE(follower->Validate().empty());
    Step();
    EXPECT_EQ(rover->GetPosition(), glm::vec3(0.f)); // dead: it waits

    follower->Revive(false);
    Step(2 * 60 - 1, 1.f / 60.f); // 2 s at 2 units/s, the first step counted at once
    // 120 steps of 1/30 unit make 4 units, the first corner. m_Height lifts the rover by 0.5, and
    // it still faces along the side it has just finished.
    EXPECT_NEAR(glm::distance(rover->GetPosition(), glm::vec3(14, 0.5f, 0)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(rover->Forward(), glm::vec3(1, 0, 0)), 0.f, 1e-3f);
    Step(5 * 60, 1.f / 60.f); // 10 more units: on the way back, two short of the start
    // 4 + 10 = 14 of the 16 units: on the last side, which runs from z = 4 back to 0, with 2 left.
    EXPECT_NEAR(glm::distance(rover->GetPosition(), glm::vec3(10, 0.5f, 2)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(rover->Forward(), glm::vec3(0, 0, -1)), 0.f, 1e-3f);
}
