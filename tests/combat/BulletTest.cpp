// A bullet's flight: straight at the aim point its target had at launch, raised by its arc, touching
// the target within its tolerance on the ground plane and dealing its damage once — or missing a target
// that moved away, or ending with a target that is gone or dead.
#include "combat/CombatFixture.h"

using namespace Engine;

namespace
{
class BulletTest : public CombatTest
{
protected:
    FakeTarget* m_Target = nullptr;

    void SetUp() override
    {
        CombatTest::SetUp();
        m_Content.Write(
            "templates/FX/Arc.json",
            R"({"name": "Arc", "components": [{"type": "Bullet", "m_Speed": 10, "m_HasHeight": true,
                           "m_HeightFactor": 0.5, "m_HeightCurve": [[0, 0, 0, 4], [0.5, 1, 0, 0], [1, 0, -4, 0]],
                           "m_Damage": 2}]})");
        Launch([&] { m_Target = Create("Target")->AddComponent<FakeTarget>(); });
        m_Target->GetGameObject()->SetPosition({0.f, 0.f, 5.f}); // aim point 5.02 from the launch
    }
    Bullet* Fire()
    {
        GameObject* shot = Instantiate(Template("FX/Arc"), glm::vec3(0.f), glm::quat(1, 0, 0, 0));
        Bullet* bullet = shot->GetComponent<Bullet>();
        bullet->Launch(nullptr, m_Target);
        return bullet;
    }
};

TEST_F(BulletTest, FliesAlongItsArcAndHitsOnceWhereItsTargetStands)
{
    Bullet* bullet = Fire();
    float highest = 0.f;
    int frames = 0;
    for (; frames < 120 && CountObjects("Arc") > 0; ++frames)
    {
        Step(1, 1.f / 60.f);
        if (CountObjects("Arc") > 0)
            highest = std::max(highest, bullet->GetGameObject()->GetPosition().y);
    }
    // Half a second of flight at 10 units a second, over a hump of half the distance on top of the climb.
    EXPECT_NEAR(frames, 30, 3);
    EXPECT_NEAR(highest, 0.25f + 2.5f, 0.15f);
    EXPECT_EQ(m_Target->m_Hits, std::vector<float>{2.f});
}

TEST_F(BulletTest, MissesATargetThatMovedAwayAndEndsWithOneGoneOrDead)
{
    struct Case
    {
        const char* name;
        glm::vec3 moveBy; // after the launch
        bool dead, destroyed;
        size_t hits;
    };
    const Case cases[] = {
        {"moved within its tolerance", {0.4f, 0.f, 0.f}, false, false, 1},
        {"moved away", {1.f, 0.f, 0.f}, false, false, 0},
        {"dead", {0.f, 0.f, 0.f}, true, false, 0},
        {"gone", {0.f, 0.f, 0.f}, false, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Target->m_Hits.clear();
        m_Target->m_Dead = c.dead;
        m_Target->GetGameObject()->SetPosition({0.f, 0.f, 5.f});
        Fire();
        Step(1, 1.f / 60.f);
        m_Target->GetGameObject()->SetPosition(glm::vec3(0.f, 0.f, 5.f) + c.moveBy);
        if (c.destroyed)
            Destroy(m_Target->GetGameObject());
        Step(60, 1.f / 60.f);
        EXPECT_EQ(CountObjects("Arc"), 0);
        if (c.destroyed)
            break;
        EXPECT_EQ(m_Target->m_Hits.size(), c.hits);
    }
}
} // namespace
