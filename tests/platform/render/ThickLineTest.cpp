/*
 * Builds flat strips from lists of points and compares positions, normals and texture coordinates
 * with values worked out by hand. Generate turns the thickness and points into a mesh that the
 * object's MeshFilter then holds.
 */
#include "SceneFixture.h"

#include "platform/render/Mesh.h"
#include "platform/render/scene/MeshFilter.h"
#include "platform/render/scene/ThickLine.h"

using namespace Engine;

class ThickLineTest : public SceneTest
{
protected:
    // Generate runs last, since it reads the thickness and the points. A thickness of 0.5 is the
    // distance to each side, so the strip is one unit wide.
    ThickLine* MakeLine(std::vector<glm::vec3> _Points)
    {
        auto* line = Create("Line")->AddComponent<ThickLine>();
        line->m_Thickness = 0.5f;
        line->m_Positions = std::move(_Points);
        line->Generate();
        return line;
    }
};

TEST_F(ThickLineTest, StripRunsThroughThePointsFacingUpWithTheTextureAlongIt)
{
    // Two units along z, then two along x. The middle point still spreads along x, as it was
    // reached along z; the last one spreads along z.
    ThickLine* line = MakeLine({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}});
    const Mesh* mesh = line->GetGeneratedMesh();
    ASSERT_EQ(mesh, line->GetGameObject()->GetComponent<MeshFilter>()->GetSharedMesh().get());
    EXPECT_EQ(mesh->GetName(), "Line");
    ASSERT_EQ(mesh->GetVertexCount(), 6u);
    EXPECT_EQ(mesh->GetTriangleCount(), 4u);
    // Half a unit to each side of each point, across the way the strip came from.
    const std::vector<glm::vec3> expected = {{-0.5f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 0, 2},
                                             {0.5f, 0, 2},  {2, 0, 2.5f}, {2, 0, 1.5f}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(glm::distance(mesh->GetPositions()[i], expected[i]), 0.f, 1e-5f) << i;
        EXPECT_GT(mesh->GetNormals()[i].y, 0.99f) << i; // seen from above
    }
    // u counts half-widths from one before the first point; v runs across.
    const std::vector<glm::vec2> uvs = {{2, 0}, {2, 1}, {6, 0}, {6, 1}, {10, 0}, {10, 1}};
    // A half-width is 0.5, so u starts at 2 and two units of length add 4: 2, 6, 10.
    for (size_t i = 0; i < uvs.size(); ++i)
        EXPECT_NEAR(glm::distance(mesh->GetUvs()[i], uvs[i]), 0.f, 1e-5f) << i;
}

TEST_F(ThickLineTest, TooFewOrCoincidentPointsBuildAnEmptyMesh)
{
    // Two equal points give no direction to build sideways from.
    for (const std::vector<glm::vec3>& points :
         {std::vector<glm::vec3>{}, {{1, 0, 1}}, {{1, 0, 1}, {1, 0, 1}}})
        EXPECT_EQ(MakeLine(points)->GetGeneratedMesh()->GetVertexCount(), 0u) << points.size();
}
