/*
 * Follows a single currency piece from creation to its end: spinning while free, collected, timed
 * out or flown to a target, and remembered by the save across launches. Collecting and destroying
 * are separate steps: collecting raises the event and marks the save, and the holder destroys the
 * piece later. The last test covers the metal piece, which adds a fog zone and a tracked goal to
 * that life. Frames of an eighth of a second keep the expected angles and positions exact.
 */
#include "economy/EconomyFixture.h"

#include "economy/Currency_Metal.h"
#include "platform/core/Math.h"

using namespace Engine;

namespace
{
const glm::quat c_Identity(1.f, 0.f, 0.f, 0.f);

// Opposite quaternions describe the same rotation, so the absolute dot product is compared with 1.
void ExpectRotation(const glm::quat& _Actual, const glm::quat& _Expected)
{
    EXPECT_NEAR(std::abs(glm::dot(_Actual, _Expected)), 1.f, 1e-4f);
}
void ExpectNear(const glm::vec3& _Actual, const glm::vec3& _Expected)
{
    EXPECT_NEAR(glm::distance(_Actual, _Expected), 0.f, 1e-4f)
        << _Actual.x << " " << _Actual.y << " " << _Actual.z;
}
} // namespace

TEST_F(EconomyTest, FreePieceSpinsOnItsOwnTiltUntilAHolderTakesIt)
{
    Launch();
    Currency* piece = Currency::Create(Stone(), {1, 0, 2});
    piece->m_Trigger = piece->GetGameObject()->AddComponent<SphereCollider>();
    GameObject* model = piece->m_ModelTr.Get();
    glm::quat tilt = EulerDegrees({30, 0, 0});
    Step(4, 0.125f); // a quarter turn with 2 s per turn

    // The spin is multiplied on the left, so the tilted model turns about the vertical axis and
    // not about its own leaning one.
    ExpectRotation(model->GetLocalRotation(), glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)) * tilt);
    EXPECT_TRUE(piece->m_BaseModel->IsActiveSelf());
    EXPECT_TRUE(piece->m_Trigger->IsEnabled());

    piece->SetPassive();
    // A piece still spinning would turn another 67.5 degrees in these 0.375 s. Being passive also
    // drops the tilt, so the rotation is plain identity.
    Step(3, 0.125f);
    ExpectRotation(model->GetLocalRotation(), c_Identity);
    EXPECT_FALSE(piece->m_BaseModel->IsActiveSelf());
    EXPECT_FALSE(piece->m_Trigger->IsEnabled());
}

TEST_F(EconomyTest, CollectMarksASavablePieceByPositionAndDestroyKeepsItHidden)
{
    Launch();
    // The save is read back below at (1.23, 0, -2.5): x is rounded to centimetres, and the height
    // of 7 plays no part in the key.
    const glm::vec3 spot(1.234f, 7.f, -2.5f);
    Currency* saved = Instantiate(Template("Pieces/SavedStone"), spot, c_Identity)->GetComponent<Currency>();
    Currency* plain = Currency::Create(Stone(), {5, 0, 5});
    std::vector<Currency*> heard;
    Subscription s1 = saved->onCollected.Subscribe([&](Currency* _C) { heard.push_back(_C); });
    Subscription s2 = plain->onCollected.Subscribe([&](Currency* _C) { heard.push_back(_C); });

    saved->Collect();
    plain->Collect();
    EXPECT_EQ(heard, (std::vector<Currency*>{saved, plain}));
    EXPECT_EQ(Save().GetObjectState(Currency::c_CollectSaveKey, {1.23f, 0.f, -2.5f}), 1); // same centimetres
    // An ordinary piece leaves no mark, so its place still reads 0.
    EXPECT_EQ(Save().GetObjectState(Currency::c_CollectSaveKey, {5, 0, 5}), 0);
    EXPECT_EQ(CountObjects("Burst"), 2);
    EXPECT_FALSE(saved->m_BaseModel->IsActiveSelf());

    // The same call has two outcomes: the ordinary piece leaves the scene, while the savable one
    // stays with its model hidden.
    saved->Destroy();
    plain->Destroy();
    Step();
    EXPECT_EQ(CountObjects("Coin") + CountObjects("Stone"), 0);
    ASSERT_EQ(CountObjects("SavedStone"), 1);
    EXPECT_FALSE(saved->m_ModelTr->IsActiveSelf());
    EXPECT_TRUE(saved->IsCollected());
}

TEST_F(EconomyTest, SavablePieceCollectedInAnEarlierRunStaysInTheSceneHidden)
{
    const glm::vec3 taken(3, 0, 4), left(-3, 0, 4);
    Launch();
    Instantiate(Template("Pieces/SavedStone"), taken, c_Identity)->GetComponent<Currency>()->Collect();
    // Only the save outlives this, so what the second launch knows about the piece must come from
    // there.
    Quit();

    Launch();
    Currency* first = Instantiate(Template("Pieces/SavedStone"), taken, c_Identity)->GetComponent<Currency>();
    // Made from the same template at another position, which shows that the mark belongs to the
    // place and not to the kind of piece.
    Currency* second = Instantiate(Template("Pieces/SavedStone"), left, c_Identity)->GetComponent<Currency>();
    Step();
    EXPECT_TRUE(first->IsCollected());
    EXPECT_TRUE(first->GetGameObject()->IsAlive());
    EXPECT_FALSE(first->m_ModelTr->IsActiveSelf());
    EXPECT_FALSE(second->IsCollected());
    EXPECT_TRUE(second->m_ModelTr->IsActiveSelf());
    EXPECT_TRUE(second->m_BaseModel->IsActiveSelf());
}

TEST_F(EconomyTest, PieceWithALifeTimeVanishesUncollectedUnlessCollectedFirst)
{
    Launch();
    // References rather than plain pointers, because they turn empty when the piece is destroyed,
    // and that is what the test reads.
    Ref<Currency> late = Currency::Create(Stone(), {0, 0, 0});
    Ref<Currency> caught = Currency::Create(Stone(), {2, 0, 0});
    int heard = 0;
    Subscription s = late->onCollected.Subscribe([&](Currency*) { ++heard; });
    late->SetTimeout(0.5f);
    caught->SetTimeout(0.5f);
    Step(2, 0.125f);
    caught->Collect();
    // Now 0.375 s have passed, short of the 0.5 s limit; the two frames after that reach 0.625 s.
    Step(1, 0.125f);
    EXPECT_TRUE(late);
    Step(2, 0.125f);
    EXPECT_FALSE(late);
    // Running out of time isn't a collection, so listeners hear nothing.
    EXPECT_EQ(heard, 0);
    Step(8, 0.125f);
    EXPECT_TRUE(caught); // collected pieces wait for their holder to destroy them
}

TEST_F(EconomyTest, MoveToReachesTheTargetWhenTimeIsUpAndCallsBackOneFrameLater)
{
    Launch();
    // One frame runs first so that the frame time is 0.125 s. MoveTo takes its first step within
    // the call, and the piece is a quarter of the way before another frame runs.
    Step(1, 0.125f);
    Currency* piece = Currency::Create(Stone(), {0, 0, 0});
    GameObject* object = piece->GetGameObject();
    std::vector<uint64_t> arrivals;
    piece->MoveTo({4, 0, 0},
                  [&](Currency* _C)
                  {
                      arrivals.push_back(Time::FrameCount());
                      EXPECT_EQ(_C, piece);
                  });

    // 0.5 s at 0.125 s a frame: t = 0.25, 0.5, 0.75, 1 along an arc of height 2.
    ExpectNear(object->GetPosition(), {1, 1, 0});
    Step(1, 0.125f);
    // The height climbs evenly, 1 at a quarter and 2 at half of the way, and is back to 0 on
    // arrival.
    ExpectNear(object->GetPosition(), {2, 2, 0});
    Step(2, 0.125f);
    ExpectNear(object->GetPosition(), {4, 0, 0});
    EXPECT_TRUE(arrivals.empty());
    Step(1, 0.125f);
    // Frame 1 ran before the move, frames 2 to 4 brought the piece to its target, and frame 5 made
    // the call.
    EXPECT_EQ(arrivals, (std::vector<uint64_t>{5}));
}

TEST_F(EconomyTest, MetalPieceClearsFogWhileItExistsAndReportsItsCollection)
{
    Currency_Metal* metal = nullptr;
    FakeTracker* tracker = nullptr;
    // The tracker and the piece's fields are set up inside the launch callback, so they are in
    // place before the first frame.
    Launch(
        [&]
        {
            tracker = Add<FakeTracker>("Tracker");
            GameObject* object = Create("Metal");
            object->SetPosition({3, 2, 4});
            metal = object->AddComponent<Currency_Metal>();
            metal->m_CurrencyData = Stone();
            metal->m_FogClearZonePrefab = Template("FX/FogZone");
            metal->m_FogClearZoneRadius = 5.f;
            metal->m_FogClearZoneThickness = 1.5f;
            metal->m_NeedTracking = true;
            metal->m_TrackingKey = "Metal_1";
        });
    Step();

    FakeFogZone* zone = metal->GetGameObject()->GetComponentInChildren<FakeFogZone>();
    ASSERT_NE(zone, nullptr);
    // The zone lies on the ground below the piece, at y 0, while the goal position keeps the
    // piece's own height of 2.
    ExpectNear(zone->GetGameObject()->GetPosition(), {3, 0, 4});
    ExpectNear(zone->m_Center, {3, 0, 4});
    EXPECT_EQ(zone->m_Radius, 5.f);
    EXPECT_EQ(zone->m_Thickness, 1.5f);
    ExpectNear(metal->GetGoalPosition(), {3, 2, 4});
    EXPECT_FALSE(metal->IsGoalValidated());

    metal->Collect();
    EXPECT_TRUE(metal->IsGoalValidated());
    // The tracker hears the piece's key exactly once, at its collection.
    EXPECT_EQ(tracker->m_Events, (std::vector<std::string>{"Metal_1"}));
    metal->Destroy();
    Step();
    // The zone goes away together with the piece that made it.
    EXPECT_EQ(CountObjects("FogZone"), 0);
}
