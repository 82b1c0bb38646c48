/*
 * Drives colliders through scene objects and checks which trigger callbacks reach the components
 * on them. The fixture sets up a kinematic player with a sphere and a Toucher that logs enter and
 * exit as text; tests place trigger pieces around it, change something, step, and compare the log.
 * Changes show up in the log only after a step, so the order of changes and steps is part of each
 * expectation.
 */
#include "SceneFixture.h"

#include "platform/core/Layers.h"
#include "platform/physics/Colliders.h"

using namespace Engine;

namespace
{
// Records what its object touched.
class Toucher : public Component
{
public:
    std::vector<std::string> m_Events;
    void OnTriggerEnter(Component* _Other) override { m_Events.push_back("enter " + Name(_Other)); }
    void OnTriggerExit(Component* _Other) override { m_Events.push_back("exit " + Name(_Other)); }
    // The other component is null once its object has been destroyed, so an exit can arrive
    // without a name.
    static std::string Name(Component* _C) { return _C ? _C->GetGameObject()->GetName() : "(destroyed)"; }
};

class ColliderComponentTest : public SceneTest
{
protected:
    Toucher* m_Player = nullptr;
    GameObject* m_PlayerObject = nullptr;
    // The player's sphere is not made a trigger here; the pieces supply the trigger that a pair
    // needs.
    void SetUp() override
    {
        m_PlayerObject = Create("Player");
        m_PlayerObject->AddComponent<Rigidbody>()->m_IsKinematic = true;
        m_PlayerObject->AddComponent<SphereCollider>()->m_Radius = 0.5f;
        m_Player = m_PlayerObject->AddComponent<Toucher>();
    }
    // A piece has no Rigidbody, so it stays where it is put. With both radii at 0.5, it touches
    // the player up to a centre distance of 1.
    GameObject* Piece(const std::string& _Name, glm::vec3 _At, const char* _Layer = "Currency")
    {
        GameObject* o = Create(_Name);
        o->SetPosition(_At);
        o->SetLayer(Layers::Get(_Layer));
        auto* c = o->AddComponent<SphereCollider>();
        c->m_IsTrigger = true;
        c->m_Radius = 0.5f;
        return o;
    }
    void Steps(int _N = 1) { Step(_N, 0.02f); }
};
} // namespace

TEST_F(ColliderComponentTest, EnterAndExitReachBothObjects)
{
    GameObject* coin = Piece("Coin", {0.8f, 0, 0});
    auto* coinToucher = coin->AddComponent<Toucher>();
    Steps();
    EXPECT_EQ(m_Player->m_Events, (std::vector<std::string>{"enter Coin"}));
    EXPECT_EQ(coinToucher->m_Events, (std::vector<std::string>{"enter Player"}));
    m_PlayerObject->SetPosition({5, 0, 0}); // moved by its transform, read each step
    Steps();
    // The centres are now 4.2 apart, well beyond the 1.0 at which the spheres touch.
    EXPECT_EQ(m_Player->m_Events.back(), "exit Coin");
}

TEST_F(ColliderComponentTest, DisablingDeactivatingAndLayerChangesEndAndRestartContacts)
{
    GameObject* coin = Piece("Coin", {0, 0, 0});
    Steps();
    // Each change below gets its own step and adds one event: six changes after the first enter
    // make seven entries.
    coin->GetComponent<SphereCollider>()->SetEnabled(false);
    Steps();
    coin->GetComponent<SphereCollider>()->SetEnabled(true);
    Steps();
    coin->SetActive(false);
    Steps();
    coin->SetActive(true);
    Steps();
    // This adds no event by itself, as the coin is not on Ghost yet. The contact ends when the
    // coin moves to that layer.
    Physics::SetLayersInteract(Layers::Get("Default"), Layers::Get("Ghost"), false);
    coin->SetLayer(Layers::Get("Ghost"));
    Steps();
    coin->SetLayer(Layers::Get("Currency"));
    Steps();
    EXPECT_EQ(m_Player->m_Events,
              (std::vector<std::string>{"enter Coin", "exit Coin", "enter Coin", "exit Coin", "enter Coin",
                                        "exit Coin", "enter Coin"}));
}

TEST_F(ColliderComponentTest, DestroyedPeerStillEndsTheContact)
{
    GameObject* coin = Piece("Coin", {0, 0, 0});
    Steps();
    m_Scene.Destroy(coin);
    Steps(2);
    // The full list is compared after two steps, which also shows that the exit is sent just once.
    EXPECT_EQ(m_Player->m_Events, (std::vector<std::string>{"enter Coin", "exit (destroyed)"}));
}

TEST_F(ColliderComponentTest, BodyMovesByVelocityAndRaysFindCollidersByLayer)
{
    // SetUp made the body kinematic, and a kinematic body ignores its velocity.
    m_PlayerObject->GetComponent<Rigidbody>()->m_IsKinematic = false;
    m_PlayerObject->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    Steps(50);
    // 50 steps of 0.02 make one second at speed 1. The tolerance leaves room for one step more or
    // less.
    EXPECT_NEAR(m_PlayerObject->GetPosition().x, 1.f, 0.03f);

    Piece("Wall", {5, 0, 0}, "Grindable");
    Piece("Coin", {3, 0, 0}, "Currency");
    // The coin at x = 3 is nearer but outside the mask. The wall's surface is at 5 - 0.5 = 4.5,
    // which is 9.5 from the origin at -5. The wall is a trigger, and rays still find it.
    auto hit = Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 100.f, Layers::Mask("Grindable"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetGameObject()->GetName(), "Wall");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
}
