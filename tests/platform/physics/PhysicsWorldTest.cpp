/*
 * Exercises PhysicsWorld directly, without scene objects: trigger events, body movement, push-out,
 * raycasts and the handling of bad input. Zone adds a box without a body and Mover adds a body
 * carrying a sphere; user data numbers tell them apart in the results. Contact changes are
 * reported by the next Step, as Begin or End, whereas raycasts and getters see a change at once.
 * The tests therefore count steps closely and often expect an empty list from a step in which
 * nothing changed.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Layers.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace Engine
{
namespace
{

constexpr float c_Step = 0.02f;

class PhysicsWorldTest : public ::testing::Test
{
protected:
    // The box has half extents of 1 and no body, so it stays put. It is a trigger unless the
    // caller says otherwise.
    ColliderId Zone(glm::vec3 _Position, uint64_t _UserData, int _Layer = 0, bool _Trigger = true)
    {
        ColliderDesc desc;
        desc.shape = Shape::Box({1, 1, 1});
        desc.pose.position = _Position;
        desc.userData = _UserData;
        desc.layer = _Layer;
        desc.isTrigger = _Trigger;
        return m_World.CreateCollider(desc);
    }

    // A body with a sphere of radius 0.5 on it.
    BodyId Mover(glm::vec3 _Position, glm::vec3 _Velocity = glm::vec3(0.f), bool _Trigger = true,
                 uint64_t _UserData = 100)
    {
        BodyDesc body;
        body.position = _Position;
        body.velocity = _Velocity;
        const BodyId id = m_World.CreateBody(body);
        ColliderDesc desc;
        desc.shape = Shape::Sphere(0.5f);
        // The collider's own pose is left at its default, so the sphere is centred on the body.
        desc.body = id;
        desc.isTrigger = _Trigger;
        desc.userData = _UserData;
        // The function returns the body, so tests that need the collider read its id from here. A
        // later Mover call overwrites it.
        m_LastCollider = m_World.CreateCollider(desc);
        return id;
    }

    // Copies the events out, so that a test can hold them across later calls to the world.
    // HandlersMayDestroyWhileTheListIsRead bypasses this helper because it is about the world's
    // own list.
    std::vector<TriggerEvent> Step()
    {
        const auto events = m_World.Step(c_Step);
        return {events.begin(), events.end()};
    }

    PhysicsWorld m_World;
    ColliderId m_LastCollider;
};

// Which collider lands on side a and which on side b is not relied on, so tests look up the
// partner by user data. If neither side carries _Mine, the result is the data of side a.
uint64_t Other(const TriggerEvent& _Event, uint64_t _Mine)
{
    return _Event.a.userData == _Mine ? _Event.b.userData : _Event.a.userData;
}

TEST_F(PhysicsWorldTest, MoverCrossingAZoneBeginsOnceAndEndsOnce)
{
    Zone({3, 0, 0}, 7);
    Mover({0, 0, 0}, {10, 0, 0}); // 0.2 per step: touches at x = 1.5, leaves after x = 4.5
    std::vector<std::pair<int, TriggerEvent>> seen;
    for (int step = 1; step <= 40; ++step)
        for (const TriggerEvent& event : Step())
            seen.emplace_back(step, event);
    // Two events in 40 steps: a contact that merely continues reports nothing.
    ASSERT_EQ(seen.size(), 2u);
    // After 7 steps the body is at 1.4, still short of 1.5.
    EXPECT_EQ(seen[0].first, 8); // x = 1.6
    EXPECT_EQ(seen[0].second.phase, TriggerPhase::Begin);
    EXPECT_EQ(Other(seen[0].second, 100), 7u);
    // At step 22 the body is at 4.4, and contact lasts up to 4 + 0.5 = 4.5.
    EXPECT_EQ(seen[1].first, 23); // x = 4.6
    EXPECT_EQ(seen[1].second.phase, TriggerPhase::End);
    // The removed flag is for destroyed colliders; here the shapes only moved apart.
    EXPECT_FALSE(seen[1].second.a.removed || seen[1].second.b.removed);
}

TEST_F(PhysicsWorldTest, PairsNeedATriggerAndABody)
{
    Zone({0, 0, 0}, 1);
    Zone({0.5f, 0, 0}, 2);                      // two triggers without a body: never a pair
    Zone({0, 0, 5}, 3, 0, false);               // solid zone ...
    Mover({0, 0, 5}, glm::vec3(0.f), false, 4); // ... and a solid mover: no trigger, no pair
    EXPECT_TRUE(Step().empty());

    Mover({0.2f, 0, 0}, glm::vec3(0.f), false, 5); // a solid body inside both triggers
    const auto events = Step();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, TriggerPhase::Begin);
    // The two zones may report in either order. The sum 1 + 2 = 3 shows that each of them did so
    // once.
    EXPECT_EQ(Other(events[0], 5) + Other(events[1], 5), 3u);
}

TEST_F(PhysicsWorldTest, CollidersOfOneBodyDoNotPair)
{
    const BodyId body = Mover({0, 0, 0});
    ColliderDesc second;
    // This box encloses the body's sphere and both are triggers, so sharing the body is the only
    // thing that keeps them from pairing.
    second.shape = Shape::Box({1, 1, 1});
    second.body = body;
    second.isTrigger = true;
    // Ids convert to bool, and a refused creation gives a false one. Without this check an empty
    // step would prove nothing.
    ASSERT_TRUE(m_World.CreateCollider(second));
    EXPECT_TRUE(Step().empty());
}

TEST_F(PhysicsWorldTest, DisablingEndsAndEnablingBeginsAgain)
{
    const ColliderId zone = Zone({0, 0, 0}, 7);
    const BodyId body = Mover({0, 0, 0});
    ASSERT_EQ(Step().size(), 1u);

    m_World.SetColliderEnabled(zone, false);
    auto events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::End);
    EXPECT_FALSE(events[0].a.removed || events[0].b.removed);
    // The End is sent once, not on each step while the zone stays disabled.
    EXPECT_TRUE(Step().empty());

    m_World.SetColliderEnabled(zone, true);
    events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::Begin);

    // A disabled body takes its colliders out too.
    m_World.SetBodyEnabled(body, false);
    events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::End);
    m_World.SetBodyEnabled(body, true);
    EXPECT_EQ(Step().size(), 1u);
}

TEST_F(PhysicsWorldTest, LayerChangesAndTheMatrixAreEvaluatedAgain)
{
    const int player = Layers::Get("Player");
    const int currency = Layers::Get("Currency");
    const int upgrade = Layers::Get("Upgrade");
    const ColliderId zone = Zone({0, 0, 0}, 7, currency);
    Mover({0, 0, 0});
    // Set before the first step, so the first contact is already judged on the player layer.
    m_World.SetColliderLayer(m_LastCollider, player);
    ASSERT_EQ(Step().size(), 1u);

    m_World.SetLayersInteract(player, currency, false);
    // Asked with the arguments the other way round: one call to SetLayersInteract covers both
    // orders.
    EXPECT_FALSE(m_World.LayersInteract(currency, player));
    auto events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::End);

    // Nothing moves here. The change of layer alone is enough to start the contact on the next
    // step.
    m_World.SetColliderLayer(zone, upgrade); // a layer the player still meets
    events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::Begin);
    // The event carries the layer the collider has now, not the one it was created with.
    EXPECT_EQ(events[0].a.userData == 7 ? events[0].a.layer : events[0].b.layer, upgrade);

    // Player and currency are still switched off in the matrix, so going back ends the contact.
    m_World.SetColliderLayer(zone, currency);
    events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::End);
}

TEST_F(PhysicsWorldTest, DestroyedPeerEndsFirstInTheNextStepWithTheRemovedFlag)
{
    const ColliderId zone = Zone({0, 0, 0}, 7);
    Zone({0, 0, 0.5f}, 8);
    Mover({0, 0, 0});
    ASSERT_EQ(Step().size(), 2u);

    m_World.DestroyCollider(zone);
    // The id stops being valid at once, before any step has reported the End.
    EXPECT_FALSE(m_World.IsValid(zone));
    const ColliderId replacement = Zone({0, 0, 0}, 9); // may reuse the slot: a new generation
    // Ids differ even when a slot is used again, so an old id cannot reach the new collider.
    EXPECT_NE(replacement, zone);
    EXPECT_FALSE(m_World.GetCollider(zone));

    const auto events = Step();
    // Zone 8 stays in contact throughout and adds nothing. The two events are the End for zone 7
    // and the Begin for zone 9, in that order.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, TriggerPhase::End);
    const TriggerSide& gone = events[0].a.userData == 7 ? events[0].a : events[0].b;
    const TriggerSide& peer = events[0].a.userData == 7 ? events[0].b : events[0].a;
    EXPECT_EQ(gone.userData, 7u);
    EXPECT_TRUE(gone.removed);
    // The event still names the old id, although the world no longer resolves it. Its user data is
    // kept too, so a receiver can tell what has gone.
    EXPECT_EQ(gone.collider, zone);
    EXPECT_FALSE(peer.removed);
    EXPECT_EQ(peer.userData, 100u);
    EXPECT_EQ(events[1].phase, TriggerPhase::Begin);
    EXPECT_EQ(Other(events[1], 100), 9u);
}

TEST_F(PhysicsWorldTest, HandlersMayDestroyWhileTheListIsRead)
{
    Zone({0, 0, 0}, 7);
    Zone({0, 0, 0.5f}, 8);
    Mover({0, 0, 0});
    // This is the list as the world returns it, not the copy that the fixture's Step makes.
    const auto events = m_World.Step(c_Step);
    ASSERT_EQ(events.size(), 2u);
    for (const TriggerEvent& event : events)
    {
        // Both events involve the mover's sphere, so the second pass destroys an id that is
        // already gone. That has to be harmless.
        m_World.DestroyCollider(event.a.collider);
        m_World.DestroyCollider(event.b.collider);
        Zone({0, 0, 0}, 50); // creation while reading must not move the list either
    }
    // Read after all the destroying and creating, to show that the entries were left intact.
    EXPECT_EQ(events[1].phase, TriggerPhase::Begin);
    const auto next = Step();
    // Both broken contacts must end, and their Ends come before anything else in the list.
    ASSERT_GE(next.size(), 2u);
    EXPECT_EQ(next[0].phase, TriggerPhase::End);
    EXPECT_EQ(next[1].phase, TriggerPhase::End);
}

TEST_F(PhysicsWorldTest, BodiesMoveByVelocityUnlessKinematic)
{
    const BodyId moving = Mover({0, 0, 0}, {1, 0, 2});
    const BodyId kinematic = Mover({0, 5, 0}, {1, 0, 0});
    // The body keeps its velocity of 1 along x, but as a kinematic body it is not moved by it.
    m_World.SetBodyKinematic(kinematic, true);
    for (int i = 0; i < 50; ++i)
        (void)m_World.Step(c_Step);
    const glm::vec3 position = m_World.GetBody(moving)->position;
    EXPECT_NEAR(position.x, 1.f, 1e-4f);
    EXPECT_NEAR(position.z, 2.f, 1e-4f);
    // Compared exactly, since no step may touch a kinematic position.
    EXPECT_EQ(m_World.GetBody(kinematic)->position, glm::vec3(0, 5, 0));

    // The owner places a kinematic body; its collider comes along.
    Zone({10, 5, 0}, 7);
    m_World.SetBodyPosition(kinematic, {10, 5, 0});
    const auto events = Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::Begin);
}

TEST_F(PhysicsWorldTest, SolidBodiesArePushedOutOfSolidStaticColliders)
{
    Zone({3, 0, 0}, 1, 0, false); // a wall from x = 2 to 4
    Zone({-3, 0, 0}, 2, 0, true); // a trigger never pushes
    // Solid, moving 0.2 per step towards the wall and 0.02 along it. The sphere has radius 0.5, so
    // its centre can get no further than 2 - 0.5 = 1.5.
    const BodyId body = Mover({0, 0, 0}, {10, 0, 1}, false);
    // Also solid, and it starts overlapping the other body. The exact end positions below show
    // that the two do not push each other; this one travels 30 * 0.2 = 6 straight through the
    // trigger.
    const BodyId ghost = Mover({0, 0, 0.5f}, {-10, 0, 0}, false);
    for (int i = 0; i < 30; ++i)
        (void)m_World.Step(c_Step);
    const BodyDesc pushed = *m_World.GetBody(body);
    EXPECT_NEAR(pushed.position.x, 1.5f, 1e-4f);
    EXPECT_NEAR(pushed.position.z, 0.6f, 1e-4f);    // slides along the wall
    EXPECT_EQ(pushed.velocity, glm::vec3(0, 0, 1)); // the part into the wall is gone
    EXPECT_NEAR(m_World.GetBody(ghost)->position.x, -6.f, 1e-4f);

    m_World.SetBodyKinematic(body, true);
    // Puts the body in the middle of the wall. Push-out leaves kinematic bodies alone, so it stays
    // there.
    m_World.SetBodyPosition(body, {3, 0, 0});
    (void)m_World.Step(c_Step);
    EXPECT_EQ(m_World.GetBody(body)->position, glm::vec3(3, 0, 0));
}

TEST_F(PhysicsWorldTest, AttachedCollidersFollowTheirBodyAndStayWhenItGoes)
{
    BodyDesc bodyDesc;
    bodyDesc.position = {5, 0, 0};
    bodyDesc.rotation = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    const BodyId body = m_World.CreateBody(bodyDesc);
    ColliderDesc desc;
    desc.shape = Shape::Sphere(0.25f);
    desc.pose.position = {1, 0, 0}; // turned by the body: ends up at (5, 0, -1)
    desc.body = body;
    desc.isTrigger = true;
    const ColliderId probe = m_World.CreateCollider(desc);
    // No step has run yet, so the collider's world pose must be right as soon as it is created.
    EXPECT_EQ(m_World.Raycast({5, 10, -1}, {0, -1, 0})->collider, probe);
    // The sphere would be here, at (6, 0, 0), if the body's rotation were ignored.
    EXPECT_FALSE(m_World.Raycast({6, 10, 0}, {0, -1, 0}));

    m_World.DestroyBody(body);
    // The collider outlives its body: its body id becomes empty and it keeps its last place in the
    // world.
    EXPECT_FALSE(m_World.GetCollider(probe)->body);
    EXPECT_EQ(m_World.Raycast({5, 10, -1}, {0, -1, 0})->collider, probe);
}

TEST_F(PhysicsWorldTest, RaycastsTakeTheNearestHitOfTheMask)
{
    const int ground = Layers::Get("Ground");
    const int enemy = Layers::Get("Enemy");
    Zone({10, 0, 0}, 1, ground, false);
    Zone({5, 0, 0}, 2, enemy, true);
    Zone({20, 0, 0}, 3, enemy, false);
    Zone({0, 0, 0}, 4, ground, false); // the ray starts inside this one

    // The direction has length 2, yet the distance comes back as 4 world units, from the origin to
    // the box face at 5 - 1. Triggers count as hits by default, and the box around the origin does
    // not.
    const auto nearest = m_World.Raycast({0, 0, 0}, {2, 0, 0});
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->userData, 2u);
    EXPECT_NEAR(nearest->distance, 4.f, 1e-5f);
    EXPECT_EQ(nearest->point, glm::vec3(4, 0, 0));
    EXPECT_EQ(nearest->normal, glm::vec3(-1, 0, 0));

    // Of the two ground boxes, the one that holds the origin is skipped, which leaves the one at x
    // = 10.
    EXPECT_EQ(m_World.Raycast({0, 0, 0}, {1, 0, 0}, INFINITY, Layers::Mask(ground))->userData, 1u);
    EXPECT_EQ(
        m_World.Raycast({0, 0, 0}, {1, 0, 0}, INFINITY, Layers::Mask(enemy), QueryTriggers::Ignore)->userData,
        3u);
    // The nearest face is at 4, just beyond this limit.
    EXPECT_FALSE(m_World.Raycast({0, 0, 0}, {1, 0, 0}, 3.9f));

    // Hits come sorted by distance, not in order of creation: the zones at 5, 10 and 20.
    const auto all = m_World.RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].userData, 2u);
    EXPECT_EQ(all[1].userData, 1u);
    EXPECT_EQ(all[2].userData, 3u);

    const ColliderId far =
        m_World.Raycast({0, 0, 0}, {1, 0, 0}, INFINITY, Layers::Mask(enemy), QueryTriggers::Ignore)->collider;
    EXPECT_NEAR(m_World.RaycastCollider(far, {0, 0, 0}, {1, 0, 0})->distance, 19.f, 1e-5f);
    m_World.SetColliderEnabled(far, false);
    // A disabled collider cannot be hit, even when it is asked for by id.
    EXPECT_FALSE(m_World.RaycastCollider(far, {0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(m_World.RaycastAll({0, 0, 0}, {1, 0, 0}).size(), 2u);
}

TEST_F(PhysicsWorldTest, BadValuesAndStaleHandlesAreRefused)
{
    // Collects the log while it lives, so the refusals can be counted.
    Log::Capture log;
    ColliderDesc desc;
    // Each attempt has one bad value, which is put right before the next: a negative radius, a NaN
    // position, a layer of 40 and an unknown body.
    desc.shape = Shape::Sphere(-1.f);
    EXPECT_FALSE(m_World.CreateCollider(desc));
    desc.shape = Shape::Sphere(1.f);
    desc.pose.position.x = NAN;
    EXPECT_FALSE(m_World.CreateCollider(desc));
    desc.pose.position.x = 0.f;
    desc.layer = 40;
    EXPECT_FALSE(m_World.CreateCollider(desc));
    desc.layer = 0;
    // No body has been created at this point, so this id cannot refer to one.
    desc.body = BodyId{12, 1};
    EXPECT_FALSE(m_World.CreateCollider(desc));
    EXPECT_EQ(log.Count(LogLevel::Error), 4);

    const BodyId body = Mover({0, 0, 0}, {1, 0, 0});
    // A refused value leaves the old one in place; it is neither clamped nor zeroed.
    m_World.SetBodyVelocity(body, {INFINITY, 0, 0});
    m_World.SetBodyPosition(body, {0, NAN, 0});
    EXPECT_EQ(m_World.GetBody(body)->velocity, glm::vec3(1, 0, 0));
    EXPECT_EQ(m_World.GetBody(body)->position, glm::vec3(0, 0, 0));
    (void)m_World.Step(NAN);
    // The body has a velocity of 1, so a NaN time step that got through would have spoilt the
    // position.
    EXPECT_EQ(m_World.GetBody(body)->position, glm::vec3(0, 0, 0));
    EXPECT_FALSE(m_World.Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(m_World.Raycast({0, 0, -5}, {0, 0, NAN}));

    const ColliderId collider = m_LastCollider;
    m_World.DestroyBody(body);
    // Destroying the body leaves its collider behind, so it has to go separately. The second call
    // and the two setters after it use stale ids and must do nothing.
    m_World.DestroyCollider(collider);
    m_World.DestroyCollider(collider);
    m_World.SetColliderPose(collider, Pose{});
    m_World.SetBodyVelocity(body, {1, 0, 0});
    EXPECT_FALSE(m_World.GetBody(body));
    EXPECT_FALSE(m_World.IsValid(ColliderId{}));
    // Also shows that the four refused creations left nothing behind.
    EXPECT_EQ(m_World.ColliderCount(), 0u);
    EXPECT_TRUE(Step().empty());
}

} // namespace
} // namespace Engine
