#include "OutlineChecks.h"
#include "OutlineReference.h"

#include "oxygen/CircleOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
void ExpectSameGroups(std::span<const CircleOutline::ArcGroup> _Fast,
                      const std::vector<CircleOutline::ArcGroup>& _Plain)
{
    ASSERT_EQ(_Fast.size(), _Plain.size());
    for (size_t g = 0; g < _Plain.size(); ++g)
    {
        const CircleOutline::ArcGroup &fast = _Fast[g], &plain = _Plain[g];
        ASSERT_EQ(fast.m_Arcs.size(), plain.m_Arcs.size()) << "group " << g;
        for (size_t a = 0; a < plain.m_Arcs.size(); ++a)
        {
            EXPECT_EQ(fast.m_Arcs[a].m_Circle, plain.m_Arcs[a].m_Circle) << "group " << g << " arc " << a;
            EXPECT_EQ(fast.m_Arcs[a].m_FromAngle, plain.m_Arcs[a].m_FromAngle)
                << "group " << g << " arc " << a;
            EXPECT_EQ(fast.m_Arcs[a].m_ToAngle, plain.m_Arcs[a].m_ToAngle) << "group " << g << " arc " << a;
        }
        EXPECT_EQ(fast.m_Hull.m_HullXYZ, plain.m_Hull.m_HullXYZ) << "group " << g;
        EXPECT_EQ(fast.m_Hull.m_HullXZ, plain.m_Hull.m_HullXZ) << "group " << g;
    }
}
} // namespace

TEST(CircleOutlineRandomTest, MatchesPlainOutlineOnRandomLayouts)
{
    CircleOutline outline;
    OutlineSettings settings;
    int groupCount = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed)
    {
        SCOPED_TRACE(seed);
        Layout layout = MakeRandomLayout(seed, 2 + int(seed % 7) * 12);
        outline.Refresh(layout.m_Circles, layout.GetPlayer(), settings);
        std::vector<CircleOutline::ArcGroup> plain =
            ReferenceOutline(layout.m_Circles, layout.GetPlayer(), settings);
        ExpectSameGroups(outline.GetArcGroups(), plain);
        groupCount += int(plain.size());
    }
    EXPECT_GT(groupCount, 120); // the layouts are not trivial: many loops, holes and lone circles
}

TEST(CircleOutlineRandomTest, RandomOutlinesBoundTheUnion)
{
    CircleOutline outline;
    OutlineSettings settings;
    settings.m_SafeAngle = 0.f;
    for (uint32_t seed = 100; seed < 106; ++seed)
    {
        SCOPED_TRACE(seed);
        Layout layout = MakeRandomLayout(seed, 30);
        outline.Refresh(layout.m_Circles, layout.GetPlayer(), settings);
        ExpectOutlineOfUnion(layout.m_Circles, layout.GetPlayer(), outline.GetArcGroups());
    }
}

TEST(CircleOutlineRandomTest, LatticeLayoutsFullOfTouchingCirclesBoundTheUnion)
{
    // Whole-number centres and radii: circles touch, inside and out, and many meet three at a point.
    CircleOutline outline;
    OutlineSettings settings;
    settings.m_SafeAngle = 0.f;
    for (uint32_t seed = 0; seed < 40; ++seed)
    {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> position(0, 8), radius(1, 3);
        std::vector<OutlineCircle> circles;
        while (circles.size() < 16)
        {
            OutlineCircle circle{
                {float(position(random)), 0.f, float(position(random))}, float(radius(random)), true};
            // Identical lone circles give a wall each, which the sampling cannot tell.
            if (std::none_of(circles.begin(), circles.end(),
                             [&](const OutlineCircle& _Other) {
                                 return _Other.m_Center == circle.m_Center &&
                                        _Other.m_Radius == circle.m_Radius;
                             }))
                circles.push_back(circle);
        }
        outline.Refresh(circles, nullptr, settings);
        ExpectOutlineOfUnion(circles, nullptr, outline.GetArcGroups());
    }
}
