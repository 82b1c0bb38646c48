/*
 * Checks the navigation components inside a running scene: a surface builds the mesh on its first
 * frame from the walkable slabs below it, and obstacles cut that mesh or stop cutting it with
 * their component and object. Tests lay out slabs and obstacles under m_Level, call Step to let
 * the surface build, then ask the Navigation functions. Those are static and answer from one
 * shared mesh, which goes away with the level.
 */
#include "SceneFixture.h"

#include "platform/core/Log.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/scene/MeshFilter.h"

#include <cmath>

namespace Engine
{
namespace
{

// A level root with its surface; slabs of ground (walkable or not) and obstacles go below it.
class NavComponentsTest : public SceneTest
{
protected:
    GameObject* m_Level = nullptr;

    void SetUp() override
    {
        m_Level = Create("Level");
        m_Level->AddComponent<NavMeshSurface>();
    }

    // The size is the full extent of the box centred on the position: a height of 0.2 at y = 0
    // puts the top face at 0.1. Without the walkable mark the slab is only scenery to the surface.
    GameObject* Slab(const std::string& _Name, glm::vec3 _Position, glm::vec3 _Size, bool _Walkable)
    {
        GameObject* slab = Create(_Name, m_Level);
        slab->SetPosition(_Position);
        slab->AddComponent<MeshFilter>()->SetMesh(std::make_shared<Mesh>(MakeBox(_Size, glm::vec4(1.f))));
        if (_Walkable)
            slab->AddComponent<NavMeshWalkable>();
        return slab;
    }
    // Made in a batch, as content makes it: the fields are in place before it is enabled.
    NavMeshObstacle* Obstacle(glm::vec3 _Position, bool _Static, glm::vec3 _BoxSize,
                              float _CylinderRadius = 0.f)
    {
        // The fields are set after AddComponent, so the batch holds back enabling until EndBatch.
        // Otherwise the obstacle would be enabled with its default shape and size.
        m_Scene.BeginBatch();
        GameObject* object = Create("Obstacle", m_Level);
        object->SetPosition(_Position);
        auto* obstacle = object->AddComponent<NavMeshObstacle>();
        // A radius above zero picks the cylinder, and the box size is then passed empty.
        obstacle->m_Shape = _CylinderRadius > 0.f ? NavShape::Kind::Cylinder : NavShape::Kind::Box;
        obstacle->m_Size = _BoxSize;
        obstacle->m_Radius = _CylinderRadius;
        obstacle->m_Static = _Static;
        m_Scene.EndBatch();
        return obstacle;
    }
    // A refused query and a path without a result both come back as Invalid, which keeps the
    // checks to one comparison.
    static NavPathStatus PathStatus(glm::vec3 _From, glm::vec3 _To)
    {
        NavResult<NavPath> path = Navigation::FindPath(_From, _To);
        return path ? path->status : NavPathStatus::Invalid;
    }
};

TEST_F(NavComponentsTest, SurfaceBuildsOnStartFromTheWalkableMeshesInWorldSpace)
{
    // Placed far from the origin, where the mesh data itself is centred. A build that forgot the
    // object's position would put the ground at 0, where only the rock is and nothing may be
    // found.
    Slab("Ground", {50, 0, 0}, {20, 0.2f, 20}, true);
    Slab("Rock", {0, 0, 0}, {20, 0.2f, 20}, false);
    // The surface builds when it starts, in the first Step, so until then there is no mesh to ask.
    EXPECT_EQ(Navigation::FindNearestPoint({50, 0, 0}, 2).Status(), NavStatus::NotBuilt);
    Step();
    ASSERT_TRUE(Navigation::IsBuilt());

    const NavResult<glm::vec3> onGround = Navigation::FindNearestPoint({52, 1, 3}, 2);
    ASSERT_TRUE(onGround);
    EXPECT_NEAR(onGround->x, 52.f, 0.1f);
    EXPECT_NEAR(onGround->y, 0.1f, 0.05f); // the slab's top face
    EXPECT_EQ(Navigation::FindNearestPoint({0, 0.5f, 0}, 2).Status(), NavStatus::NotFound);

    // Moving along the surface stops at the edge of the walkable slab.
    const NavResult<glm::vec3> slid = Navigation::MoveAlongSurface(*onGround, {70, 0.1f, 3});
    ASSERT_TRUE(slid);
    // The slab ends at x = 50 + 10 = 60, and the mesh stops a little short of that to keep the
    // agent's body on it.
    EXPECT_LT(slid->x, 60.f);
    EXPECT_GT(slid->x, 59.f);
}

TEST_F(NavComponentsTest, ObstaclesCutTheMeshAndSwitchWithTheirComponent)
{
    Slab("Ground", {0, 0, 0}, {20, 0.2f, 20}, true);
    NavMeshObstacle* pillar = Obstacle({-5, 1, 0}, true, {}, 1.5f);
    // The wall is 24 long on ground 20 wide, so it cuts the mesh in two at x = 5 and leaves no way
    // round from 0 to 8.
    NavMeshObstacle* wall = Obstacle({5, 1, 0}, false, {1, 2, 24});
    Step();

    EXPECT_EQ(Navigation::FindNearestPoint({-5, 0.1f, 0}, 0.5f).Status(), NavStatus::NotFound);
    EXPECT_TRUE(wall->IsCarving());
    EXPECT_EQ(PathStatus({0, 0.1f, 0}, {8, 0.1f, 0}), NavPathStatus::Partial);

    // Each switch shows in the very next query, without a Step in between.
    wall->SetEnabled(false);
    EXPECT_FALSE(wall->IsCarving());
    EXPECT_EQ(PathStatus({0, 0.1f, 0}, {8, 0.1f, 0}), NavPathStatus::Complete);
    wall->SetEnabled(true);
    EXPECT_EQ(PathStatus({0, 0.1f, 0}, {8, 0.1f, 0}), NavPathStatus::Partial);
    wall->GetGameObject()->SetActive(false); // an inactive object counts as off too
    EXPECT_EQ(PathStatus({0, 0.1f, 0}, {8, 0.1f, 0}), NavPathStatus::Complete);
    wall->GetGameObject()->SetActive(true);
    m_Scene.Destroy(wall->GetGameObject());
    // Destroying, unlike switching, is given a frame before the path is checked.
    Step();
    EXPECT_EQ(PathStatus({0, 0.1f, 0}, {8, 0.1f, 0}), NavPathStatus::Complete);

    // A static obstacle is part of the mesh: switching it off later changes nothing.
    pillar->SetEnabled(false);
    EXPECT_EQ(Navigation::FindNearestPoint({-5, 0.1f, 0}, 0.5f).Status(), NavStatus::NotFound);
}

TEST_F(NavComponentsTest, BadInputAndLevelsWithoutGroundAreRefused)
{
    Log::Capture log;
    Create("Bare", m_Level)->AddComponent<NavMeshWalkable>(); // no mesh at all
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Level/Bare: NavMeshWalkable has no usable mesh"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level: nothing below it is marked NavMeshWalkable"));
    EXPECT_FALSE(Navigation::IsBuilt());

    Slab("Ground", {0, 0, 0}, {20, 0.2f, 20}, true);
    // Built by hand: the surface has already had its start and failed for lack of ground, so
    // adding the slab afterwards does not build by itself.
    ASSERT_EQ(m_Level->GetComponent<NavMeshSurface>()->Build(), NavStatus::Ok);
    const float nan = std::nanf("");
    EXPECT_EQ(Navigation::FindNearestPoint({nan, 0, 0}, 2).Status(), NavStatus::InvalidInput);
    // An infinite reach is refused as bad input, not taken as a search without limit.
    EXPECT_EQ(Navigation::FindNearestPoint({0, 0, 0}, INFINITY).Status(), NavStatus::InvalidInput);
    EXPECT_EQ(Navigation::FindPath({0, 0, 0}, {0, -INFINITY, 0}).Status(), NavStatus::InvalidInput);
    EXPECT_EQ(Navigation::MoveAlongSurface({0, 0, nan}, {1, 0, 0}).Status(), NavStatus::InvalidInput);

    // The level takes its mesh along when it goes.
    m_Scene.Destroy(m_Level);
    Step();
    EXPECT_FALSE(Navigation::IsBuilt());
}

} // namespace
} // namespace Engine
