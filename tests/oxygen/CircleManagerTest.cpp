/*
 * Steps a scene with one CircleManager and a few circles, then checks the outline groups, the
 * pooled discs and walls, the inside test and the revival of objects in reach. The fixture creates
 * the manager, tests add circles through AddCircle, and a Step lets the manager take them in
 * before its results are read. Disc looks a child up by its name, so a null result means that
 * nothing is drawn under that index. TestRevivable records the calls that reach it and passes them
 * on to the base class.
 */
#include "SceneFixture.h"

#include "oxygen/CircleManager.h"
#include "platform/core/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshRenderer.h"
#include "revival/Revivable.h"

#include <cmath>

using namespace Engine;

namespace
{
class CircleManagerTest : public SceneTest
{
protected:
    CircleManager* m_Manager = nullptr;
    MaterialAsset m_DiscMaterial, m_WallMaterial;
    void SetUp() override { MakeManager(); }
    // Separate from SetUp so that a test can start over with a new manager. The materials are
    // handed over before the first step, as pointers to the fixture's own members.
    void MakeManager()
    {
        m_Manager = Create("CircleManager")->AddComponent<CircleManager>();
        m_Manager->m_Look.m_CircleMaterial = &m_DiscMaterial;
        m_Manager->m_Look.m_BorderMaterial = &m_WallMaterial;
    }
    Circle* AddCircle(glm::vec3 _At, float _Radius, bool _Player = false, bool _Passive = false)
    {
        GameObject* o = Create(_Player ? "Player" : "Bubble");
        o->SetPosition(_At);
        auto* c = o->AddComponent<Circle>();
        c->Init(_Player, _Passive);
        c->SetRadius(_Radius);
        return c;
    }
    GameObject* Disc(size_t _Index) const
    {
        return m_Manager->GetGameObject()->FindChild("Circle_" + std::to_string(_Index));
    }
};

class TestRevivable : public Revivable
{
public:
    int m_Revives = 0;
    // Takes the argument of Init, which is true for an object that a circle already covers on the
    // manager's first frame.
    bool m_InitRevived = false;
    void Init(bool _IsRevived) override
    {
        m_InitRevived = _IsRevived;
        Revivable::Init(_IsRevived);
    }
    void Revive(bool _Immediate) override
    {
        ++m_Revives;
        Revivable::Revive(_Immediate);
    }
};
} // namespace

TEST_F(CircleManagerTest, LoneCircleGetsAWallADiscAndAFogDisc)
{
    AddCircle({3, 0, 4}, 5.f);
    Step();
    ASSERT_EQ(m_Manager->GetArcGroups().size(), 1u);
    // 359.9 / 360 of the circumference 31.4, cut at a spacing of 2, is 15.7, so 15 points are
    // expected.
    size_t expected = size_t(std::floor(359.9 / 360.0 * 2.0 * M_PI * 5.0 / 2.0));
    EXPECT_EQ(m_Manager->GetArcGroups()[0].m_Hull.m_HullXYZ.size(), expected);
    EXPECT_EQ(m_Manager->GetBorderCount(), 1u);
    ASSERT_NE(Disc(0), nullptr);
    EXPECT_EQ(Disc(0)->GetLayer(), Layers::Find("Circle"));
    EXPECT_EQ(Disc(0)->GetPosition(), glm::vec3(3, -1, 4));
    GameObject* fog = Disc(0)->FindChild("CircleFog");
    ASSERT_NE(fog, nullptr);
    EXPECT_GT(fog->GetLocalScale().x, 1.f);
    Material* material = Disc(0)->GetComponent<MeshRenderer>()->GetMaterial(0);
    ASSERT_NE(material, nullptr);
    // The circle's radius plus 0.1, set on the disc's own material and not on the shared asset.
    EXPECT_FLOAT_EQ(material->GetFloat("_Radius"), 5.1f);
    EXPECT_EQ(material->GetColour("_FillColor"), glm::vec4(1, 0, 0, 1));
    EXPECT_NE(m_DiscMaterial.GetMaterial()->GetColour("_FillColor"), glm::vec4(1, 0, 0, 1))
        << "shared one untouched";
}

TEST_F(CircleManagerTest, ContainedAndInactiveCirclesKeepTheirDiscsAndCountAsInside)
{
    AddCircle({0, 0, 0}, 6.f);
    // Reaches 1 + 2 = 3 from the origin, within the big radius of 6, so it adds nothing to the
    // outline.
    Circle* inner = AddCircle({1, 0, 0}, 2.f);
    Circle* off = AddCircle({20, 0, 0}, 3.f);
    off->SetActive(false);
    Step();
    EXPECT_EQ(m_Manager->GetArcGroups().size(), 1u); // only the big circle has an outline
    EXPECT_NE(Disc(1), nullptr);
    EXPECT_NE(Disc(2), nullptr);
    EXPECT_TRUE(m_Manager->IsPositionInside({1.5f, 0, 0}, 0.f));
    EXPECT_TRUE(m_Manager->IsPositionInside({21, 0, 0}, 0.f)); // inactive still counts
    // This point is 4 outside the big circle and 7 outside the inactive one, so the margin of 4.5
    // below takes it in. The point at x = 5 lies 1 deep, less than the 1.5 asked for.
    EXPECT_FALSE(m_Manager->IsPositionInside({10, 0, 0}, 0.f));
    EXPECT_TRUE(m_Manager->IsPositionInside({10, 0, 0}, 4.5f));  // within range of it
    EXPECT_FALSE(m_Manager->IsPositionInside({5, 0, 0}, -1.5f)); // not that deep inside
    (void)inner;
}

TEST_F(CircleManagerTest, PlayerCircleMergesAndNeverCountsAsInside)
{
    AddCircle({0, 0, 0}, 4.f);
    // The centres are 3 apart, between the difference 2 and the sum 6 of the radii, so the borders
    // cross twice and leave two arcs.
    Circle* player = AddCircle({3, 0, 0}, 2.f, true);
    Step();
    ASSERT_EQ(m_Manager->GetArcGroups().size(), 1u);
    EXPECT_EQ(m_Manager->GetArcGroups()[0].m_Arcs.size(), 2u); // bulges around the player
    // The point is 1.5 from the player's centre, within its radius of 2, but 0.5 beyond the
    // bubble, and the bubble decides.
    EXPECT_FALSE(m_Manager->IsPositionInside({4.5f, 0, 0}, 0.f));
    player->GetGameObject()->SetPosition({1, 0, 0});
    player->SetRadius(2.f); // inside now: dropped as contained
    Step();
    EXPECT_EQ(m_Manager->GetArcGroups()[0].m_Arcs.size(), 1u);
}

TEST_F(CircleManagerTest, TinyCircleIsNotDrawnAndPoolsShrinkFromTheEnd)
{
    Circle* a = AddCircle({0, 0, 0}, 0.5f); // 0.5 · 2π / 2 < 3 points
    Step();
    EXPECT_EQ(Disc(0), nullptr);
    // 3 · 2π / 2 gives 9 points, enough for a disc and a wall.
    a->SetRadius(3.f);
    Circle* b = AddCircle({30, 0, 0}, 3.f);
    Step();
    EXPECT_EQ(m_Manager->GetBubbleCount(), 2u);
    EXPECT_EQ(m_Manager->GetBorderCount(), 2u);
    m_Scene.Destroy(b->GetGameObject());
    Step();
    a->SetRadius(3.5f);
    Step(2);
    EXPECT_EQ(m_Manager->GetBubbleCount(), 1u);
    EXPECT_EQ(m_Manager->GetBorderCount(), 1u);
    // Circle a is still in the scene, yet the step after Clear does not bring its disc back.
    m_Manager->Clear();
    Step();
    EXPECT_EQ(m_Manager->GetBubbleCount(), 0u);
    EXPECT_TRUE(m_Manager->GetGameObject()->GetChildren().empty());
}

TEST_F(CircleManagerTest, RevivesWhatActiveNonPassiveCirclesReach)
{
    // A fresh registry so that its first frame sees the restored circle.
    m_Scene.Destroy(m_Manager->GetGameObject());
    Step();
    MakeManager();
    AddCircle({0, 0, 0}, 5.f);
    GameObject* near = Create("Near");
    near->SetPosition({2, 0, 0});
    auto* restored = near->AddComponent<TestRevivable>();
    GameObject* far = Create("Far");
    far->SetPosition({9, 0, 0});
    auto* later = far->AddComponent<TestRevivable>();
    Step();
    EXPECT_TRUE(restored->m_InitRevived);
    EXPECT_FALSE(later->m_InitRevived);

    // The far object is 1 from this centre, within the radius of 2, so being passive is what keeps
    // the count at 0.
    AddCircle({10, 0, 0}, 2.f, false, true); // passive: never revives
    Step();
    EXPECT_EQ(later->m_Revives, 0);
    // The far object is 3 from this centre, within the radius of 4, and is revived once.
    AddCircle({9, 0, 3}, 4.f);
    Step();
    EXPECT_EQ(later->m_Revives, 1);
}
