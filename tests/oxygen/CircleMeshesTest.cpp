/*
 * Checks the buffers built for a border wall and a disc, and the placement and shader values of a
 * disc and its fog. The inputs are small enough to write the index lists out in full, and their
 * order is compared as well. The two builders treat unusable input differently: an empty hull
 * empties the buffers, while a disc that cannot be built returns false and leaves them as they
 * were.
 */
#include "oxygen/CircleMeshes.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CircleMeshesTest, BorderIsAClosedRingOfDoubleSidedQuads)
{
    CircleOutline::Hull hull;
    hull.m_HullXYZ = {{0, 2, 0}, {1, 2, 0}, {1, 2, 1}};
    hull.m_HullXZ = {{0, 0}, {1, 0}, {1, 1}};
    MeshBuffers mesh;
    BuildBorderMesh(hull, 3.f, 0.5f, mesh);

    ASSERT_EQ(mesh.m_Positions.size(), 6u);
    // The first three positions are the lower edge at 2 − 0.5 = 1.5, the next three the upper edge
    // at 2 + 3 = 5. Both edges take x and z of the hull point as uv.
    EXPECT_EQ(mesh.m_Positions[1], glm::vec3(1, 1.5f, 0));
    EXPECT_EQ(mesh.m_Positions[4], glm::vec3(1, 5, 0));
    EXPECT_EQ(mesh.m_Uvs[5], glm::vec2(1, 1));
    EXPECT_EQ(mesh.m_Uvs[2], glm::vec2(1, 1));
    EXPECT_TRUE(mesh.m_Normals.empty());
    // Each wall quad is two triangles, and each triangle is listed in both windings.
    std::vector<uint32_t> expected = {0, 3, 4, 0, 4, 3, 0, 1, 4, 0, 4, 1,  // point 0
                                      1, 4, 5, 1, 5, 4, 1, 2, 5, 1, 5, 2,  // point 1
                                      2, 3, 5, 2, 5, 3, 2, 0, 3, 2, 3, 0}; // last point closes the ring
    // The last quad in the listed order: (k, 0, N), (k, N, 0), (k, N+k, N), (k, N, N+k).
    std::vector<uint32_t> closing = {2, 0, 3, 2, 3, 0, 2, 5, 3, 2, 3, 5};
    // A point takes 12 indices, so the last one begins at 24. Its triangles come in a different
    // order, which replaces the row written above.
    std::copy(closing.begin(), closing.end(), expected.begin() + 24);
    EXPECT_EQ(mesh.m_Indices, expected);

    BuildBorderMesh({}, 3.f, 0.5f, mesh);
    EXPECT_TRUE(mesh.m_Positions.empty());
    EXPECT_TRUE(mesh.m_Indices.empty());
}

TEST(CircleMeshesTest, DiscIsAFanOfRimPointsBeyondTheRadius)
{
    MeshBuffers mesh;
    // floor(1 · 2π / 2) = 3 rim points at 1 + 0.2.
    ASSERT_TRUE(BuildDiscMesh(1.f, 2.f, 0.2f, mesh));
    ASSERT_EQ(mesh.m_Positions.size(), 4u);
    EXPECT_EQ(mesh.m_Positions[0], glm::vec3(0.f));
    EXPECT_EQ(mesh.m_Positions[1], glm::vec3(1.2f, 0, 0));
    EXPECT_NEAR(mesh.m_Positions[2].x, 1.2f * std::cos(glm::radians(120.f)), 1e-6f);
    EXPECT_NEAR(mesh.m_Positions[2].z, -1.2f * std::sin(glm::radians(120.f)), 1e-6f);
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(mesh.m_Normals[k], glm::vec3(0, 1, 0));
        EXPECT_EQ(mesh.m_Uvs[k], glm::vec2(mesh.m_Positions[k].x, mesh.m_Positions[k].z));
    }
    // The last triangle returns to rim point 1 and closes the fan. The winding is
    // counter-clockwise seen from above, in line with the upward normals.
    EXPECT_EQ(mesh.m_Indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 1}));

    // Below three rim points the disc is skipped and the buffers keep what they had.
    EXPECT_FALSE(BuildDiscMesh(0.95f, 2.f, 0.2f, mesh));
    // The 0.95 above gives floor(2.98) = 2 points: the count uses the plain radius, as 0.95 + 0.2
    // would have given 3. Zero spacing and an infinite or NaN radius are refused too.
    EXPECT_FALSE(BuildDiscMesh(1.f, 0.f, 0.2f, mesh));
    EXPECT_FALSE(BuildDiscMesh(INFINITY, 2.f, 0.2f, mesh));
    EXPECT_FALSE(BuildDiscMesh(std::nanf(""), 2.f, 0.2f, mesh));
    EXPECT_EQ(mesh.m_Positions.size(), 4u);
}

TEST(CircleMeshesTest, DiscAndFogLooks)
{
    glm::vec3 center(4, 0.5f, -3);
    DiscLook disc = GetDiscLook(center, 2.f, 0.2f);
    EXPECT_EQ(disc.m_Position, glm::vec3(4, -1, -3));
    EXPECT_EQ(disc.m_Scale, 1.f);
    EXPECT_EQ(disc.m_FillColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(disc.m_Center, glm::vec4(4, 0.5f, -3, 0));
    // Half the thickness is added to the radius: 2 + 0.1.
    EXPECT_FLOAT_EQ(disc.m_Radius, 2.1f);
    EXPECT_FLOAT_EQ(disc.m_Thickness, 0.2f);

    DiscLook fog = GetFogLook(center, 2.f, 0.2f, 1.f, 0.5f);
    // The fog's position is relative to its disc, so x and z are 0. Its radius is the disc's 2.1
    // plus 1, and its scale is the ratio of the two.
    EXPECT_EQ(fog.m_Position, glm::vec3(0, -1, 0));
    EXPECT_FLOAT_EQ(fog.m_Scale, 3.1f / 2.1f);
    EXPECT_EQ(fog.m_FillColor, glm::vec4(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(fog.m_Radius, 3.1f);
    EXPECT_FLOAT_EQ(fog.m_Thickness, 0.5f);
}
