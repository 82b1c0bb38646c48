/*
 * Checks mesh editing, validation, blend shapes, submeshes and normals on a four-vertex quad.
 * Setters accept arrays that don't fit together, and IsValid reports the mismatch afterwards, so
 * arrays can be set one after another. Edits move a version number on, while the id tells one mesh
 * object from another. Blending writes to separate arrays and leaves the base positions alone.
 */
#include "platform/render/Mesh.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine
{
namespace
{
// A unit quad on the ground, facing up.
Mesh Quad()
{
    Mesh mesh;
    mesh.SetName("Quad");
    mesh.SetPositions({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    mesh.SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

TEST(Mesh, EveryChangeMovesTheVersionOn)
{
    Mesh mesh = Quad();
    uint64_t v = mesh.GetVersion();
    // Each call compares with the version last seen and then stores the new one, so it covers only
    // the edits made since the call before.
    auto changed = [&]
    {
        bool moved = mesh.GetVersion() != v;
        v = mesh.GetVersion();
        return moved;
    };
    mesh.SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    EXPECT_TRUE(changed());
    // The mesh can't observe a write through the array it hands out, so asking for the array has
    // to count as the change.
    mesh.EditPositions()[0].y = 1.f;
    EXPECT_TRUE(changed());
    mesh.RecalculateNormals();
    EXPECT_TRUE(changed());
    mesh.Clear();
    EXPECT_TRUE(changed());
    EXPECT_EQ(mesh.GetVertexCount(), 0u);
    EXPECT_TRUE(mesh.GetSubMeshes().empty());
    Mesh copy = Quad();
    EXPECT_NE(Mesh(copy).GetId(), copy.GetId());
}

TEST(Mesh, InconsistentArraysAreReported)
{
    struct Case
    {
        const char* what;
        void (*breakIt)(Mesh&);
        const char* reason;
    };
    // Each case breaks one thing in a valid quad: one normal for four positions, index 7 where 3
    // is the last, two indices that make no triangle, and one shape offset for four vertices.
    const Case cases[] = {
        {"normals",
         [](Mesh& _M) {
             _M.SetNormals({{0, 1, 0}});
         },
         "do not match"},
        {"index",
         [](Mesh& _M) {
             _M.SetIndices({0, 1, 7});
         },
         "index 7 is past"},
        {"partial triangle",
         [](Mesh& _M) {
             _M.SetIndices({0, 1});
         },
         "whole triangles"},
        {"blend shape",
         [](Mesh& _M) {
             _M.AddBlendShape("Open", {{0, 1, 0}});
         },
         "'Open'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Mesh mesh = Quad();
        ASSERT_TRUE(mesh.IsValid());
        c.breakIt(mesh);
        std::string reason;
        EXPECT_FALSE(mesh.IsValid(&reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

TEST(Mesh, BlendShapesMixByWeight)
{
    Mesh mesh = Quad();
    int up = mesh.AddBlendShape("Up", std::vector<glm::vec3>(4, {0, 2, 0}));
    int side = mesh.AddBlendShape("Side", std::vector<glm::vec3>(4, {1, 0, 0}));
    EXPECT_EQ(mesh.FindBlendShape("Side"), side);
    EXPECT_EQ(mesh.FindBlendShape("None"), -1);
    mesh.SetBlendShapeWeight(up, 0.5f);
    mesh.SetBlendShapeWeight(side, 1.f);
    std::vector<glm::vec3> positions, normals;
    // Weighted offsets add up on the base: vertex 0 becomes 0.5 · (0, 2, 0) + 1 · (1, 0, 0) = (1,
    // 1, 0).
    mesh.ComputeBlended(positions, normals);
    EXPECT_EQ(positions[0], glm::vec3(1, 1, 0));
    EXPECT_EQ(mesh.GetPositions()[0], glm::vec3(0, 0, 0)); // the base stays
    EXPECT_FLOAT_EQ(mesh.GetBounds().m_Max.y, 1.f);        // bounds follow the drawn shape
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeWeight(up), 0.5f);
}

TEST(Mesh, BadBlendShapeRequestsAreLoggedAndIgnored)
{
    Mesh mesh = Quad();
    int shape = mesh.AddBlendShape("Up", std::vector<glm::vec3>(4, {0, 1, 0}));
    mesh.SetBlendShapeWeight(shape, 0.25f);
    Log::Capture log;
    // Only shape 0 exists, so 3 is out of range. Both this and the NaN weight must leave the
    // stored 0.25 as it was.
    mesh.SetBlendShapeWeight(3, 1.f);
    mesh.SetBlendShapeWeight(shape, NAN);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Quad' has no blend shape 3"));
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeWeight(shape), 0.25f);
    EXPECT_EQ(mesh.GetBlendShapeWeight(-1), 0.f);
}

TEST(Mesh, SubMeshesSplitTheIndexList)
{
    Mesh mesh = Quad();
    // The lists are joined end to end: the first submesh takes indices 0 to 2 and the second
    // starts at 3.
    mesh.SetSubMeshes({{0, 1, 2}, {0, 2, 3}});
    ASSERT_EQ(mesh.GetSubMeshes().size(), 2u);
    EXPECT_EQ(mesh.GetSubMeshes()[1].m_First, 3u);
    EXPECT_EQ(mesh.GetSubMeshes()[1].m_Count, 3u);
    EXPECT_TRUE(mesh.IsValid());
}

TEST(Mesh, RecalculatedNormalsFaceTheWindingSide)
{
    Mesh mesh = Quad(); // clockwise seen from above
    // For the first triangle the edges (0, 0, 1) and (1, 0, 1) have the cross product (0, 1, 0),
    // so this winding gives a normal pointing up.
    mesh.RecalculateNormals();
    for (const glm::vec3& n : mesh.GetNormals())
        EXPECT_EQ(n, glm::vec3(0, 1, 0));
}

} // namespace
} // namespace Engine
