/*
 * Tests the navigation mesh on its own, without a scene: nearest points, paths, movement along the
 * surface, and obstacles either baked in by Build or added and switched afterwards. Floor gathers
 * flat rectangles and static obstacles and hands them to Build, and the queries then run on the
 * result. Queries before a successful Build answer NotBuilt, while obstacles may be added before
 * it and are kept across rebuilds. Many of the expected numbers follow from the agent radius of
 * 0.4, by which the mesh stays away from edges and obstacles.
 */
#include "platform/nav/NavMesh.h"

#include "platform/core/Log.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace Engine
{
namespace
{

// Walkable floor made of flat rectangles at y = 0.
struct Floor
{
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    // Cut into the mesh when it is built, unlike those passed to AddObstacle, which can be
    // switched later.
    std::vector<NavShape> obstacles;

    Floor& Rect(float _MinX, float _MinZ, float _MaxX, float _MaxZ)
    {
        const uint32_t first = uint32_t(vertices.size());
        vertices.insert(vertices.end(),
                        {{_MinX, 0, _MinZ}, {_MaxX, 0, _MinZ}, {_MaxX, 0, _MaxZ}, {_MinX, 0, _MaxZ}});
        // The indices start at the vertices already there, so a second rectangle gets 4, 6, 5 and
        // 4, 7, 6. This order of corners makes both triangles face up; reversed, they would face
        // the ground.
        indices.insert(indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        return *this;
    }
    Floor& Cut(const NavShape& _Shape)
    {
        obstacles.push_back(_Shape);
        return *this;
    }
    NavBuildInput Input() const { return {vertices, indices, obstacles}; }
};

// Uses EXPECT because a fatal ASSERT works only in functions returning void. After a failure the
// test goes on with a mesh that has not been built.
NavMesh Built(const Floor& _Floor)
{
    NavMesh mesh;
    EXPECT_EQ(mesh.Build(_Floor.Input()), NavStatus::Ok);
    return mesh;
}

TEST(NavMesh, NearestPointWithinRangeOnly)
{
    NavMesh mesh;
    EXPECT_EQ(mesh.FindNearestPoint({0, 0, 0}, 2).Status(), NavStatus::NotBuilt);
    // The temporary Floor lives to the end of this whole expression, so its arrays are still there
    // while Build reads them.
    ASSERT_EQ(mesh.Build(Floor().Rect(-10, -10, 10, 10).Input()), NavStatus::Ok);

    const auto above = mesh.FindNearestPoint({1, 0.5f, 2}, 2);
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->x, 1.f, 0.05f);
    EXPECT_NEAR(above->z, 2.f, 0.05f);
    EXPECT_NEAR(above->y, 0.f, 1e-4f); // on the ground, not a cell above it

    // Past the edge: the edge is found within reach, nothing beyond it.
    const auto nearEdge = mesh.FindNearestPoint({0, 0, 11}, 2);
    ASSERT_TRUE(nearEdge);
    EXPECT_GT(nearEdge->z, 9.f);
    EXPECT_LT(nearEdge->z, 10.f);
    EXPECT_EQ(mesh.FindNearestPoint({0, 0, 15}, 2).Status(), NavStatus::NotFound);
    // Huge but finite, so it passes the input check and must still end as not found.
    EXPECT_EQ(mesh.FindNearestPoint({0, 0, 1e30f}, 1e30f).Status(), NavStatus::NotFound);
    // The reach is a sphere, not a box: (1.9, 1.9) off the corner is farther than 2.
    EXPECT_EQ(mesh.FindNearestPoint({0, 1.9f, 11.5f}, 2).Status(), NavStatus::NotFound);
}

TEST(NavMesh, NonFiniteInputIsRefused)
{
    const NavMesh mesh = Built(Floor().Rect(-10, -10, 10, 10));
    EXPECT_EQ(mesh.FindNearestPoint({NAN, 0, 0}, 2).Status(), NavStatus::InvalidInput);
    EXPECT_EQ(mesh.FindNearestPoint({0, 0, 0}, INFINITY).Status(), NavStatus::InvalidInput);
    // A negative reach is finite but has no meaning, and is refused along with the others.
    EXPECT_EQ(mesh.FindNearestPoint({0, 0, 0}, -1).Status(), NavStatus::InvalidInput);
    EXPECT_EQ(mesh.FindPath({0, 0, 0}, {INFINITY, 0, 0}).Status(), NavStatus::InvalidInput);
    EXPECT_EQ(mesh.MoveAlongSurface({0, NAN, 0}, {1, 0, 0}).Status(), NavStatus::InvalidInput);
}

TEST(NavMesh, PathGoesAroundAStaticObstacle)
{
    // The box takes half sizes, so it covers -2 to 2 and the cut reaches about 2.4. A reach of 1.5
    // from its centre finds nothing.
    const NavMesh mesh = Built(Floor().Rect(-10, -10, 10, 10).Cut(NavShape::Box({0, 1, 0}, {2, 1, 2})));
    EXPECT_EQ(mesh.FindNearestPoint({0, 0, 0}, 1.5f).Status(), NavStatus::NotFound);

    const auto path = mesh.FindPath({-6, 0, 0}, {6, 0, 0});
    ASSERT_TRUE(path);
    EXPECT_EQ(path->status, NavPathStatus::Complete);
    // The straight line runs through the box, so there must be at least one turn between the start
    // and the end.
    ASSERT_GE(path->corners.size(), 3u);
    EXPECT_NEAR(path->corners.front().x, -6.f, 0.1f);
    EXPECT_NEAR(path->corners.back().x, 6.f, 0.1f);
    // No leg crosses the box, and each keeps about the agent radius (less the outline rounding) from it.
    for (size_t i = 0; i + 1 < path->corners.size(); ++i)
        for (float t = 0.f; t <= 1.f; t += 0.02f)
        {
            const glm::vec3 p = glm::mix(path->corners[i], path->corners[i + 1], t);
            // 2.1 lies between the box's face at 2 and the widened cut at 2.4, which leaves 0.3
            // for rounding.
            EXPECT_FALSE(std::abs(p.x) < 2.1f && std::abs(p.z) < 2.1f) << "leg " << i << " at " << t;
        }
}

TEST(NavMesh, PathStatusTellsPartialAndInvalid)
{
    // The islands are 4 apart, and their meshes end near x = -2.4 and 2.4.
    const NavMesh mesh = Built(Floor().Rect(-10, -5, -2, 5).Rect(2, -5, 10, 5)); // two islands

    const auto partial = mesh.FindPath({-6, 0, 0}, {6, 0, 0});
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->status, NavPathStatus::Partial);
    ASSERT_FALSE(partial->corners.empty());
    EXPECT_GT(partial->corners.back().x, -3.f); // as close as the first island gets
    EXPECT_LT(partial->corners.back().x, -2.f);

    // The start lies in the gap, too far from either island. The query still succeeds as a call:
    // the failure is told by the status and the empty list of corners.
    const auto offMesh = mesh.FindPath({0, 0, 0}, {6, 0, 0});
    ASSERT_TRUE(offMesh);
    EXPECT_EQ(offMesh->status, NavPathStatus::Invalid);
    EXPECT_TRUE(offMesh->corners.empty());
}

struct BlockerCase
{
    const char* name;
    NavShape shape;
};

TEST(NavMesh, SwitchedObstacleBlocksACorridorUntilSwitchedOff)
{
    const BlockerCase cases[] = {
        {"box", NavShape::Box({0, 1, 0}, {0.3f, 1, 2})},
        {"turned box", NavShape::Box({0, 1, 0}, {0.3f, 1, 2.5f}, 0.3f)},
        {"cylinder", NavShape::Cylinder({0, 1, 0}, 0.8f, 2)},
    };
    for (const BlockerCase& c : cases)
    {
        // The corridor is 3 wide, walkable to about 1.1 on either side of its middle. The
        // narrowest blocker, the cylinder, reaches 0.8 + 0.4 = 1.2 and just closes it.
        NavMesh mesh = Built(Floor().Rect(-10, -1.5f, 10, 1.5f));
        // Asks for a new path at every call, so each check sees the obstacle as it stands at that
        // moment.
        auto status = [&] { return mesh.FindPath({-6, 0, 0}, {6, 0, 0})->status; };
        ASSERT_EQ(status(), NavPathStatus::Complete) << c.name;

        // No rebuild or update call follows: the cut must be there for the next query, and
        // likewise after each switch.
        const NavObstacleId blocker = mesh.AddObstacle(c.shape);
        ASSERT_TRUE(blocker) << c.name;
        EXPECT_EQ(status(), NavPathStatus::Partial) << c.name;
        mesh.SetObstacleEnabled(blocker, false);
        EXPECT_FALSE(mesh.IsObstacleEnabled(blocker));
        EXPECT_EQ(status(), NavPathStatus::Complete) << c.name;
        mesh.SetObstacleEnabled(blocker, true);
        EXPECT_EQ(status(), NavPathStatus::Partial) << c.name;
        mesh.RemoveObstacle(blocker);
        EXPECT_EQ(status(), NavPathStatus::Complete) << c.name;
        mesh.SetObstacleEnabled(blocker, true); // stale: ignored
        EXPECT_EQ(status(), NavPathStatus::Complete) << c.name;
    }
}

TEST(NavMesh, ObstaclesOutliveARebuild)
{
    NavMesh mesh;
    // Added before there is any mesh, so Build has to apply it later. The second one at x = 4 is
    // added switched off and must be remembered that way.
    const NavObstacleId blocker = mesh.AddObstacle(NavShape::Box({0, 1, 0}, {0.3f, 1, 2}));
    const NavObstacleId off = mesh.AddObstacle(NavShape::Box({4, 1, 0}, {0.3f, 1, 2}), false);
    const Floor corridor = Floor().Rect(-10, -1.5f, 10, 1.5f);
    ASSERT_EQ(mesh.Build(corridor.Input()), NavStatus::Ok);
    // The blocker's cut covers about -0.7 to 0.7, so a path that ends at x = -1 does not meet it.
    EXPECT_EQ(mesh.FindPath({-6, 0, 0}, {-1, 0, 0})->status, NavPathStatus::Complete);
    EXPECT_EQ(mesh.FindPath({-6, 0, 0}, {6, 0, 0})->status, NavPathStatus::Partial);
    // The two swap roles before the rebuild. A path to x = 2 now passes the first and ends before
    // the second, and only the one to 6 is blocked, so the rebuild went by the current state and
    // not the first one.
    mesh.SetObstacleEnabled(blocker, false);
    mesh.SetObstacleEnabled(off, true);
    ASSERT_EQ(mesh.Build(corridor.Input()), NavStatus::Ok);
    EXPECT_EQ(mesh.FindPath({-6, 0, 0}, {2, 0, 0})->status, NavPathStatus::Complete);
    EXPECT_EQ(mesh.FindPath({-6, 0, 0}, {6, 0, 0})->status, NavPathStatus::Partial);
}

// Static and switched obstacles cut the same area: widened by the agent radius (0.4), and a turned box
// along its own axes as glm::angleAxis turns it.
TEST(NavMesh, SwitchedObstaclesCutLikeStaticOnes)
{
    struct Probe
    {
        glm::vec3 point;
        bool walkable;
    };
    const struct
    {
        const char* name;
        NavShape shape;
        // One point inside the cut and one outside. Box and cylinder reach 1 + 0.4 = 1.4, between
        // 1.2 and 1.7. For the turned wall, (2, 0, -2) lies along it, 2.83 from the centre and
        // within its half length of 4, while (2, 0, 2) is as far off to the side; turning the
        // wrong way would swap the two results.
        std::vector<Probe> probes;
    } cases[] = {
        {"box", NavShape::Box({0, 1, 0}, {1, 1, 1}), {{{1.2f, 0, 0}, false}, {{1.7f, 0, 0}, true}}},
        {"cylinder", NavShape::Cylinder({0, 1, 0}, 1, 2), {{{0, 0, 1.2f}, false}, {{0, 0, 1.7f}, true}}},
        // A thin wall turned by 45°: its own x axis runs along (1, 0, -1).
        {"turned wall",
         NavShape::Box({0, 1, 0}, {4, 1, 0.1f}, glm::quarter_pi<float>()),
         {{{2, 0, -2}, false}, {{2, 0, 2}, true}}},
    };
    for (const auto& c : cases)
    {
        const NavMesh baked = Built(Floor().Rect(-10, -10, 10, 10).Cut(c.shape));
        NavMesh switched = Built(Floor().Rect(-10, -10, 10, 10));
        (void)switched.AddObstacle(c.shape);
        for (const Probe& probe : c.probes)
        {
            // With a reach of only 0.05 a hit means that the point itself is on the mesh, not that
            // some edge is near.
            EXPECT_EQ(bool(baked.FindNearestPoint(probe.point, 0.05f)), probe.walkable)
                << c.name << " static";
            EXPECT_EQ(bool(switched.FindNearestPoint(probe.point, 0.05f)), probe.walkable)
                << c.name << " switched";
        }
    }
}

// The tile cache would quietly cut only part of an obstacle touching more than 8 tiles.
TEST(NavMesh, SwitchedObstacleOverTooManyTilesIsRefusedWhole)
{
    NavBuildSettings smallTiles;
    // 16 cells to a tile, so a cell is 0.2 m.
    smallTiles.tileSize = 16; // 3.2 m
    NavMesh mesh;
    ASSERT_EQ(mesh.Build(Floor().Rect(-10, -10, 10, 10).Input(), smallTiles), NavStatus::Ok);
    Log::Capture log;
    // The box is 10 m wide and touches at least four 3.2 m tiles each way, 16 in all, twice the
    // limit.
    const NavObstacleId wide = mesh.AddObstacle(NavShape::Box({0, 1, 0}, {5, 1, 5}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "more than 8"));
    // The obstacle keeps a valid id and counts as enabled although it cuts nothing.
    EXPECT_TRUE(mesh.IsObstacleEnabled(wide));
    // All three points lie under the box and must still be walkable: a partial cut would remove
    // some of them and leave others.
    for (const glm::vec3 probe : {glm::vec3(0, 0, 0), glm::vec3(4, 0, 4), glm::vec3(-4, 0, -4)})
        EXPECT_TRUE(mesh.FindNearestPoint(probe, 0.2f));
}

TEST(NavMesh, MovingAlongTheSurfaceStopsAtTheEdge)
{
    const NavMesh mesh = Built(Floor().Rect(-10, -10, 10, 10));

    const auto step = mesh.MoveAlongSurface({0, 0, 0}, {0.1f, 0, 0.05f});
    ASSERT_TRUE(step);
    EXPECT_NEAR(step->x, 0.1f, 1e-3f);
    EXPECT_NEAR(step->z, 0.05f, 1e-3f);
    EXPECT_NEAR(step->y, 0.f, 1e-4f);

    // Heads past the floor's edge at 10 and ends where the mesh does, near 9.6.
    const auto blocked = mesh.MoveAlongSurface({8, 0, 0}, {12, 0, 0});
    ASSERT_TRUE(blocked);
    EXPECT_GT(blocked->x, 9.f);
    EXPECT_LT(blocked->x, 10.f);

    // Into the edge at a slant: slides along it.
    const auto slide = mesh.MoveAlongSurface({9, 0, 0}, {11, 0, 1});
    ASSERT_TRUE(slide);
    EXPECT_LT(slide->x, 10.f);
    // Only the x part of the move is stopped, and z still covers its full distance.
    EXPECT_NEAR(slide->z, 1.f, 1e-3f);

    // The start is 20 past the floor, so there is no surface to move along.
    EXPECT_EQ(mesh.MoveAlongSurface({30, 0, 0}, {31, 0, 0}).Status(), NavStatus::NotFound);
}

TEST(NavMesh, BadGeometryIsReportedAndLeavesNoMesh)
{
    struct Case
    {
        const char* name;
        Floor floor;
        const char* message;
    };
    Floor outOfRange = Floor().Rect(0, 0, 1, 1);
    // The fifth of six indices points to vertex 9 where only four exist. The message must name
    // both the place and the value.
    outOfRange.indices[4] = 9;
    Floor notFinite = Floor().Rect(0, 0, 1, 1);
    notFinite.vertices[2].y = NAN;
    Floor badObstacle = Floor().Rect(0, 0, 1, 1).Cut(NavShape::Box({0, 0, 0}, {-1, 1, 1}));
    Floor ragged = Floor().Rect(0, 0, 1, 1);
    // Five indices leave the second triangle without its last corner. The empty floor below gets
    // the same message, so zero indices are refused too.
    ragged.indices.pop_back();
    const Case cases[] = {{"index", outOfRange, "index 4 is 9"},
                          {"vertex", notFinite, "vertex 2"},
                          {"obstacle", badObstacle, "static obstacle 0"},
                          {"ragged", ragged, "multiple of 3"},
                          {"empty", Floor(), "multiple of 3"}};
    for (const Case& c : cases)
    {
        Log::Capture log;
        // Starts from a mesh that works, so the checks below show that a failed Build drops the
        // old mesh too and does not leave it to answer queries.
        NavMesh mesh = Built(Floor().Rect(-10, -10, 10, 10));
        EXPECT_EQ(mesh.Build(c.floor.Input()), NavStatus::InvalidInput) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.name;
        EXPECT_FALSE(mesh.IsBuilt()) << c.name;
        EXPECT_EQ(mesh.FindNearestPoint({0, 0, 0}, 1).Status(), NavStatus::NotBuilt) << c.name;
    }

    Log::Capture log;
    NavMesh mesh;
    NavBuildSettings settings;
    settings.cellSize = 0.f;
    EXPECT_EQ(mesh.Build(Floor().Rect(-10, -10, 10, 10).Input(), settings), NavStatus::InvalidInput);
    // One bad setting is reported once, with no further errors following from it.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // A shape that is not finite is refused with an id that tests as false.
    EXPECT_FALSE(mesh.AddObstacle(NavShape::Cylinder({NAN, 0, 0}, 1, 1)));
}

} // namespace
} // namespace Engine
