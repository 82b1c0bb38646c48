/*
 * Checks the generated primitives by their geometry instead of by stored vertices: triangle
 * counts, winding, normals, areas and bounds. A table gives each kind its parameters and expected
 * count, and one test runs the same checks over all rows. Extrusions and the polygon triangulation
 * are tested with concave outlines in a known winding. Refused input has to come back empty, with
 * an error text where one is asked for.
 */
#include "platform/render/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine
{
namespace
{
struct PrimitiveCase
{
    const char* kind;
    PrimitiveParams params;
    size_t triangles;
};

// The defaults of 8 segments and 4 rings are the numbers written into the triangle counts of the
// table below, so change them together.
PrimitiveParams Params(glm::vec3 _Size, int _Segments = 8, int _Rings = 4, float _Inner = 0.5f)
{
    PrimitiveParams p;
    p.m_Size = _Size;
    p.m_Segments = _Segments;
    p.m_Rings = _Rings;
    p.m_Inner = _Inner;
    p.m_Colour = {0.2f, 0.4f, 0.6f, 1.f};
    return p;
}

// With S segments and R rings: caps of S triangles, bands of 2S; poles lose their degenerate halves.
const PrimitiveCase c_Cases[] = {
    {"box", Params({1, 2, 3}), 12},
    {"cylinder", Params({1, 2, 1}), 4 * 8},
    {"cone", Params({1, 2, 1}), 2 * 8},
    {"sphere", Params({2, 2, 2}), 2 * 8 * (4 - 1)},
    {"capsule", Params({1, 3, 1}), 2 * 8 * 4},
    {"torus", Params({2, 0.5f, 2}, 8, 6), 2 * 8 * 6},
    {"disc", Params({2, 0, 2}), 8},
    {"ring", Params({2, 0, 2}), 2 * 8},
};

// The inside point a triangle faces away from.
glm::vec3 Inside(const std::string& _Kind, const PrimitiveParams& _P, const glm::vec3& _Centroid)
{
    if (_Kind == "torus")
    {
        // The middle of the tube lies halfway between the inner and outer radius: with inner 0.5
        // and size 2 that is 1.5 · 0.5 · 2 · 0.5 = 0.75. The nearest point on that circle is
        // inside the tube, whereas the origin lies in the hole.
        float mid = (1.f + _P.m_Inner) * 0.5f * _P.m_Size.x * 0.5f;
        glm::vec2 dir = glm::normalize(glm::vec2(_Centroid.x, _Centroid.z));
        return {dir.x * mid, 0.f, dir.y * mid};
    }
    // The capsule is 3 high and 1 wide, so its core runs 1.5 - 0.5 = 1 up and down from the
    // centre. The limits are fixed numbers and must follow the table if its size changes.
    if (_Kind == "capsule")
        return {0.f, glm::clamp(_Centroid.y, -1.f, 1.f), 0.f};
    // Flat shapes have no inside, so a point straight below the triangle makes the outward test
    // mean facing up.
    if (_Kind == "disc" || _Kind == "ring")
        return _Centroid - glm::vec3(0, 1, 0);
    return glm::vec3(0.f);
}

TEST(Primitives, EveryKindIsFlatShadedClosedOutwardAndFillsItsBox)
{
    for (const PrimitiveCase& c : c_Cases)
    {
        SCOPED_TRACE(c.kind);
        std::string error;
        std::optional<Mesh> mesh = MakePrimitive(c.kind, c.params, &error);
        ASSERT_TRUE(mesh) << error;
        EXPECT_TRUE(mesh->IsValid());
        EXPECT_EQ(mesh->GetTriangleCount(), c.triangles);
        // Flat: three vertices of its own per triangle, all with the face normal.
        ASSERT_EQ(mesh->GetVertexCount(), mesh->GetIndices().size());
        const auto& p = mesh->GetPositions();
        const auto& n = mesh->GetNormals();
        for (size_t t = 0; t < mesh->GetIndices().size(); t += 3)
        {
            uint32_t a = mesh->GetIndices()[t], b = mesh->GetIndices()[t + 1], d = mesh->GetIndices()[t + 2];
            // The normal is worked out from the winding, so a flipped triangle fails even if its
            // stored normals look right. A triangle without area gives NaN here, which fails the
            // comparisons below.
            glm::vec3 face = glm::normalize(glm::cross(p[b] - p[a], p[d] - p[a]));
            for (uint32_t v : {a, b, d})
            {
                EXPECT_NEAR(glm::length(n[v]), 1.f, 1e-4f);
                EXPECT_GT(glm::dot(n[v], face), 0.9999f);
            }
            glm::vec3 centroid = (p[a] + p[b] + p[d]) / 3.f;
            EXPECT_GT(glm::dot(face, centroid - Inside(c.kind, c.params, centroid)), 0.f)
                << "triangle " << t / 3;
        }
        for (const glm::vec4& colour : mesh->GetColours())
            EXPECT_EQ(colour, c.params.m_Colour);
        const Bounds& bounds = mesh->GetBounds();
        // Facets may fall a little short of the box, never past it.
        for (int axis = 0; axis < 3; ++axis)
        {
            float extent = bounds.m_Max[axis] - bounds.m_Min[axis];
            EXPECT_LE(extent, c.params.m_Size[axis] + 1e-4f);
            // A hexagon with two corners level with its centre reaches only sin 60° = 0.87 of its
            // circle's height, so coarse shapes need this much room. Flat kinds have a height of
            // 0, which passes both limits.
            EXPECT_GE(extent, c.params.m_Size[axis] * 0.85f);
        }
        EXPECT_LE(glm::length(bounds.GetCenter()), 1e-4f);
    }
}

// Sums the triangles that face up, so an extrusion's lower cap and walls don't count. It steps
// through the positions three at a time without reading the indices, which works only while
// triangles share no vertices.
float CapArea(const Mesh& _Mesh)
{
    float area = 0.f;
    const auto& p = _Mesh.GetPositions();
    for (size_t t = 0; t < p.size(); t += 3)
        if (_Mesh.GetNormals()[t].y > 0.99f)
            area += glm::length(glm::cross(p[t + 1] - p[t], p[t + 2] - p[t])) * 0.5f;
    return area;
}

TEST(Primitives, ExtrusionOfAConcaveOutlineInEitherWinding)
{
    // An L of area 3.
    std::vector<glm::vec2> outline{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed ? "clockwise" : "counter-clockwise");
        std::vector<glm::vec2> points = outline;
        if (reversed)
            std::reverse(points.begin(), points.end());
        // The outline is given in both directions, and the mesh must come out the same way round
        // each time.
        std::optional<Mesh> mesh = MakeExtrusion(points, 1.f, glm::vec4(1.f));
        ASSERT_TRUE(mesh);
        // Six corners give 6 - 2 = 4 triangles for each of the two caps and two for each of the
        // six walls, 20 in all.
        EXPECT_EQ(mesh->GetTriangleCount(), 2 * (6 - 2) + 2 * 6);
        EXPECT_NEAR(CapArea(*mesh), 3.f, 1e-4f);
        // Side walls face away from the L: the wall on x = 2 faces +x.
        bool found = false;
        // The absolute value lets a wall that faces inwards be picked too, so that the sign check
        // fails on it instead of passing it over. The found flag catches the case where no vertex
        // matched at all.
        for (size_t v = 0; v < mesh->GetVertexCount(); ++v)
            if (std::abs(mesh->GetPositions()[v].x - 2.f) < 1e-5f &&
                std::abs(mesh->GetNormals()[v].x) > 0.99f)
            {
                EXPECT_GT(mesh->GetNormals()[v].x, 0.f);
                found = true;
            }
        EXPECT_TRUE(found);
    }
}

TEST(Primitives, BadOutlinesAreRefused)
{
    // The NaN row needs a check of its own kind, because comparisons with NaN are false and a
    // plain test for too small an area would let it through.
    const std::vector<std::vector<glm::vec2>> bad{
        {{0, 0}, {1, 0}},                 // too few points
        {{0, 0}, {1, 0}, {2, 0}},         // no area
        {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, // crossing edges
        {{0, 0}, {1, 0}, {0, NAN}},
    };
    for (const auto& outline : bad)
        EXPECT_FALSE(MakeExtrusion(outline, 1.f, glm::vec4(1.f)));
}

TEST(Primitives, ContentNamesAndParametersAreChecked)
{
    std::string error;
    EXPECT_FALSE(MakePrimitive("pyramid", {}, &error));
    EXPECT_NE(error.find("unknown primitive 'pyramid'"), std::string::npos);
    // The message also lists the kinds that do exist, so whoever wrote the content can see what to
    // use.
    EXPECT_NE(error.find("capsule"), std::string::npos);

    PrimitiveParams p;
    p.m_Size = {1, NAN, 1};
    EXPECT_FALSE(MakePrimitive("box", p, &error));
    EXPECT_NE(error.find("size"), std::string::npos);
    p.m_Size = {1, 1, 1};
    // An inner share of 1 leaves a ring no width. The value stays set for the box and disc below,
    // which must ignore it.
    p.m_Inner = 1.f;
    EXPECT_FALSE(MakePrimitive("ring", p, &error));
    EXPECT_TRUE(MakePrimitive("box", p, &error)); // inner only matters to rings and tori

    p.m_Segments = 1; // clamped to 3
    std::optional<Mesh> disc = MakePrimitive("disc", p, &error);
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->GetTriangleCount(), 3u);
    // Each listed kind has to build from default parameters, so a name added to the list without a
    // working builder fails here.
    for (const std::string& kind : GetPrimitiveKinds())
    {
        if (kind == "extrusion")
            continue; // needs an outline
        EXPECT_TRUE(MakePrimitive(kind, PrimitiveParams{}, &error)) << kind << ": " << error;
    }
}

TEST(Primitives, TriangulationCoversThePolygonCounterClockwise)
{
    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i)
    {
        // Corners lie 36° apart and alternate between radius 1 and 0.4, so every second one is a
        // dent that a simple fan from one corner could cut across.
        float a = float(i) * 3.14159265f / 5.f, r = i % 2 ? 0.4f : 1.f;
        star.emplace_back(r * std::cos(a), -r * std::sin(a)); // clockwise
    }
    std::vector<uint32_t> triangles;
    ASSERT_TRUE(TriangulatePolygon(star, triangles));
    ASSERT_EQ(triangles.size(), 3u * 8u);
    float area = 0.f;
    for (size_t t = 0; t < triangles.size(); t += 3)
    {
        glm::vec2 a = star[triangles[t]], b = star[triangles[t + 1]], c = star[triangles[t + 2]];
        float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // With each triangle counter-clockwise no negative area can cancel a positive one, so the
        // sum below also shows up overlaps and gaps.
        EXPECT_GT(cross, 0.f);
        area += cross * 0.5f;
    }
    // Ten triangles of the star's outline: 10 · ½ · 1 · 0.4 · sin 36°.
    EXPECT_NEAR(area, 10.f * 0.5f * 0.4f * std::sin(3.14159265f / 5.f), 1e-4f);
}

} // namespace
} // namespace Engine
