// Geometry of filled images: what part of the rectangle the triangles cover, and that texture
// coordinates follow the cut.
#include "platform/ui/Atlas.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UIMesh.h"

#include <gtest/gtest.h>

using namespace Engine::UI;

namespace
{
const Rect c_Square{{0.f, 0.f}, {100.f, 100.f}};
const Rect c_Uv{{0.2f, 0.1f}, {0.6f, 0.5f}};

float Area(const UIMesh& _Mesh)
{
    const auto& v = _Mesh.GetVertices();
    const auto& i = _Mesh.GetIndices();
    float area = 0.f;
    for (size_t t = 0; t + 2 < i.size(); t += 3)
    {
        const glm::vec2 a(v[i[t]].m_Position), b(v[i[t + 1]].m_Position), c(v[i[t + 2]].m_Position);
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Every vertex lies within _Region, and its uv is where the quad's mapping puts it.
void ExpectWithin(const UIMesh& _Mesh, const Rect& _Region)
{
    for (const UIVertex& v : _Mesh.GetVertices())
    {
        EXPECT_GE(v.m_Position.x, _Region.m_Min.x - 1e-3f);
        EXPECT_GE(v.m_Position.y, _Region.m_Min.y - 1e-3f);
        EXPECT_LE(v.m_Position.x, _Region.m_Max.x + 1e-3f);
        EXPECT_LE(v.m_Position.y, _Region.m_Max.y + 1e-3f);
        const glm::vec2 t = glm::vec2(v.m_Position) / 100.f;
        EXPECT_NEAR(v.m_Uv.x, 0.2f + 0.4f * t.x, 1e-5f);
        EXPECT_NEAR(v.m_Uv.y, 0.5f - 0.4f * t.y, 1e-5f) << "atlas rows grow downwards";
    }
}

UIMesh Filled(FillMethod _Method, float _Amount, int _Origin, bool _Clockwise = true)
{
    UIMesh mesh;
    const Fill fill{_Method, _Amount, _Origin, _Clockwise, c_Square};
    mesh.AddQuad(c_Square, c_Uv, Paint{}, &fill);
    return mesh;
}

TEST(UiFill, HorizontalAndVerticalFillsCutFromTheirOrigin)
{
    UIMesh left = Filled(FillMethod::Horizontal, 0.3f, 0);
    EXPECT_NEAR(Area(left), 3000.f, 1e-2f);
    ExpectWithin(left, {{0.f, 0.f}, {30.f, 100.f}});

    UIMesh right = Filled(FillMethod::Horizontal, 0.3f, 1);
    EXPECT_NEAR(Area(right), 3000.f, 1e-2f);
    ExpectWithin(right, {{70.f, 0.f}, {100.f, 100.f}});

    UIMesh top = Filled(FillMethod::Vertical, 0.25f, 1);
    EXPECT_NEAR(Area(top), 2500.f, 1e-2f);
    ExpectWithin(top, {{0.f, 75.f}, {100.f, 100.f}});

    EXPECT_EQ(Filled(FillMethod::Vertical, 0.f, 0).GetIndexCount(), 0u);
    EXPECT_EQ(Filled(FillMethod::Horizontal, 1.f, 0).GetIndexCount(), 6u) << "a full fill is the plain quad";
    EXPECT_EQ(Filled(FillMethod::Horizontal, std::nanf(""), 0).GetIndexCount(), 0u);
}

struct RadialCase
{
    float m_Amount;
    int m_Origin;
    bool m_Clockwise;
    Rect m_Region; // where every vertex must lie
};

// On a square, multiples of an eighth of a turn cover that share of the area exactly.
const RadialCase c_Radial[] = {
    {0.125f, 0, true, {{0, 0}, {50, 50}}},    // from the bottom towards the left
    {0.25f, 0, true, {{0, 0}, {50, 50}}},     // the bottom-left quarter
    {0.25f, 0, false, {{50, 0}, {100, 50}}},  // counter-clockwise: the bottom-right quarter
    {0.25f, 2, true, {{50, 50}, {100, 100}}}, // from the top: the top-right quarter
    {0.25f, 1, true, {{50, 0}, {100, 50}}},   // from the right: the bottom-right quarter
    {0.375f, 3, true, {{0, 0}, {100, 100}}},
    {0.5f, 3, true, {{0, 50}, {100, 100}}}, // from the left clockwise: the top half
    {0.75f, 0, true, {{0, 0}, {100, 100}}},
    {0.875f, 0, true, {{0, 0}, {100, 100}}},
};

class UiRadialFill : public ::testing::TestWithParam<RadialCase>
{
};

TEST_P(UiRadialFill, CoversItsShareFromTheOrigin)
{
    const RadialCase& c = GetParam();
    UIMesh mesh = Filled(FillMethod::Radial360, c.m_Amount, c.m_Origin, c.m_Clockwise);
    EXPECT_NEAR(Area(mesh), 10000.f * c.m_Amount, 0.5f);
    ExpectWithin(mesh, c.m_Region);
}

INSTANTIATE_TEST_SUITE_P(Ui, UiRadialFill, ::testing::ValuesIn(c_Radial));

TEST(UiFill, RoundedPanelsAreSlicedAndFillAcrossTheSlices)
{
    UIMesh mesh;
    const Rect bar{{0.f, 0.f}, {400.f, 60.f}};
    const Fill fill{FillMethod::Horizontal, 0.5f, 0, true, bar};
    AddSprite(mesh, nullptr, bar, Paint{}, &fill, false, 40.f);
    EXPECT_NEAR(Area(mesh), 200.f * 60.f, 1e-2f);
    // The radius is held to half the height: corners of 30, quarter circles sampled as distance.
    float maxX = 0.f;
    for (const UIVertex& v : mesh.GetVertices())
    {
        maxX = std::max(maxX, v.m_Position.x);
        EXPECT_EQ(v.m_Params.x, 255);
    }
    EXPECT_NEAR(maxX, 200.f, 1e-3f);
    // Two rows (the corners meet, so the middle row is empty) of the left and middle columns.
    EXPECT_EQ(mesh.GetIndexCount(), 4u * 6u);

    // Plain colour without corners is one quad of full coverage.
    UIMesh plain;
    AddSprite(plain, nullptr, bar, Paint{}, nullptr);
    ASSERT_EQ(plain.GetVertices().size(), 4u);
    EXPECT_EQ(plain.GetVertices()[0].m_Params.x, 0);
    EXPECT_EQ(plain.GetVertices()[0].m_Uv, Atlas::Get().GetSolidUv());
}

TEST(UiFill, GlyphSpritesKeepTheirAspectInsideTheBox)
{
    ASSERT_EQ(Sprites::Register({.m_Name = "TestGear", .m_Glyph = "f013"}), "");
    const Sprite* gear = Sprites::Find("TestGear");
    ASSERT_NE(gear, nullptr);
    UIMesh mesh;
    const Rect wide{{0.f, 0.f}, {300.f, 100.f}};
    AddSprite(mesh, gear, wide, Paint{}, nullptr);
    ASSERT_EQ(mesh.GetVertices().size(), 4u) << "the icon font is missing (fonts-fork-awesome)";
    glm::vec2 low(1e9f), high(-1e9f);
    for (const UIVertex& v : mesh.GetVertices())
    {
        low = glm::min(low, glm::vec2(v.m_Position));
        high = glm::max(high, glm::vec2(v.m_Position));
    }
    // The quad holds the ink plus the distance field's margin, centred on the box.
    EXPECT_NEAR((low.x + high.x) * 0.5f, 150.f, 2.f);
    EXPECT_NEAR((low.y + high.y) * 0.5f, 50.f, 2.f);
    EXPECT_LT(high.x - low.x, 150.f) << "a square icon does not stretch across a wide box";
}
} // namespace
