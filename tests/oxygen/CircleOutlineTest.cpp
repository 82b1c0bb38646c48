/*
 * Checks CircleOutline on small layouts whose arcs, points and loops can be worked out by hand.
 * The fixture's Refresh keeps the circles, runs the outline and returns a view of its groups.
 * Tests then compare circle indices, angles and point counts, or call ExpectOutlineOfUnion where
 * touching circles make such numbers awkward. Angles are in degrees and grow from +x towards −z,
 * and an arc may run on through 0, so its end can be the smaller number. Changes to m_Settings
 * take effect with the next Refresh.
 */
#include "OutlineChecks.h"

#include "oxygen/CircleMath.h"
#include "oxygen/CircleOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Arc = CircleOutline::Arc;
using Intersection = CircleOutline::Intersection;

OutlineCircle MakeCircle(float _X, float _Z, float _Radius, bool _IsActive = true)
{
    return {{_X, 0.f, _Z}, _Radius, _IsActive};
}

class CircleOutlineTest : public ::testing::Test
{
protected:
    // Copies the circles into m_Circles, because a braced list at the call is gone after that
    // statement while later checks still need the same circles. The returned span looks into
    // m_Outline, whose buffers are used again by the next Refresh, so the groups have to be read
    // before then.
    std::span<const CircleOutline::ArcGroup> Refresh(const std::vector<OutlineCircle>& _Circles,
                                                     const OutlineCircle* _Player = nullptr)
    {
        m_Circles = _Circles;
        m_Outline.Refresh(m_Circles, _Player, m_Settings);
        return m_Outline.GetArcGroups();
    }

    std::vector<OutlineCircle> m_Circles;
    OutlineSettings m_Settings;
    CircleOutline m_Outline;
};

// Angles are compared as plain numbers with a small tolerance, so 0 and 360 count as different.
void ExpectArc(const Arc& _Arc, int _Circle, float _From, float _To)
{
    EXPECT_EQ(_Arc.m_Circle, _Circle);
    EXPECT_NEAR(_Arc.m_FromAngle, _From, 1e-4f);
    EXPECT_NEAR(_Arc.m_ToAngle, _To, 1e-4f);
}
} // namespace

TEST_F(CircleOutlineTest, LoneCircleIsOneArcLeftOpenBySafeAngle)
{
    auto groups = Refresh({MakeCircle(3, -2, 5)});
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].m_Arcs.size(), 1u);
    ExpectArc(groups[0].m_Arcs[0], 0, 0.f, 359.9f);
    // floor(359.9 / 360 · 2π · 5 / 2) = 15 points from angle 0, spread over 359.9 degrees.
    const CircleOutline::Hull& hull = groups[0].m_Hull;
    ASSERT_EQ(hull.m_HullXYZ.size(), 15u);
    EXPECT_EQ(hull.m_HullXYZ[0], glm::vec3(8.f, 0.f, -2.f));
    EXPECT_EQ(hull.m_HullXZ[1], glm::vec2(hull.m_HullXYZ[1].x, hull.m_HullXYZ[1].z));
    // One step is 359.9 / 15 = 23.99 degrees, so the last of the 15 points stands one step short
    // of the arc's end.
    EXPECT_NEAR(GetSignedAngle({3, 0, -2}, hull.m_HullXYZ[1]), 359.9f / 15.f, 1e-3f);
}

TEST_F(CircleOutlineTest, TwoOverlappingCirclesGiveEachOuterPart)
{
    auto groups = Refresh({MakeCircle(0, 0, 2), MakeCircle(2, 0, 2)});
    ASSERT_EQ(groups.size(), 1u);
    // On circle 1 the point (1, √3) is at 240 degrees and (1, −√3) at 120, so its arc runs from
    // 240 through 0 to 120. That is 240 degrees long, like the arc from 60 to 300 on circle 0.
    ASSERT_EQ(groups[0].m_Arcs.size(), 2u);
    // The border leaves A for B at (1, √3) and comes back at (1, −√3).
    ExpectArc(groups[0].m_Arcs[0], 1, 240.f, 120.f);
    ExpectArc(groups[0].m_Arcs[1], 0, 60.f, 300.f);
    // 240 degrees of radius 2 at spacing 2: 4 points per arc.
    EXPECT_EQ(groups[0].m_Hull.m_HullXYZ.size(), 8u);
}

TEST_F(CircleOutlineTest, InactiveAndContainedCirclesHaveNoOutlineButStillCount)
{
    std::vector<OutlineCircle> circles = {MakeCircle(0, 0, 5), MakeCircle(1, 0, 1),
                                          MakeCircle(20, 0, 3, false)};
    auto groups = Refresh(circles);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].m_Arcs[0].m_Circle, 0);
    EXPECT_TRUE(IsPositionInside(circles, {1.5f, 0, 0}, 0.f));
    EXPECT_TRUE(IsPositionInside(circles, {21.f, 0, 0}, 0.f));
    // The point is 4 from the inactive centre: outside its radius of 3, but inside 3 + 1.5. In the
    // last check the margin of −1 shrinks the radius of 5 to 4, which leaves 4.5 outside.
    EXPECT_FALSE(IsPositionInside(circles, {24.f, 0, 0}, 0.f));
    EXPECT_TRUE(IsPositionInside(circles, {24.f, 0, 0}, 1.5f));
    EXPECT_FALSE(IsPositionInside(circles, {4.5f, 0, 0}, -1.f));
}

TEST_F(CircleOutlineTest, IdenticalCirclesAreTwoLoneWallsOrOneCircleOfAGroup)
{
    // Neither copy counts as contained in the other, so both keep a whole wall with the same
    // points.
    auto lone = Refresh({MakeCircle(1, 1, 2), MakeCircle(1, 1, 2)});
    ASSERT_EQ(lone.size(), 2u);
    EXPECT_EQ(lone[0].m_Arcs[0].m_Circle, 0);
    EXPECT_EQ(lone[1].m_Arcs[0].m_Circle, 1);
    EXPECT_EQ(lone[0].m_Hull.m_HullXYZ, lone[1].m_Hull.m_HullXYZ);

    // Overlapping a third circle, the copy adds nothing: the outline of the first and the third.
    auto groups = Refresh({MakeCircle(0, 0, 2), MakeCircle(0, 0, 2), MakeCircle(2, 0, 2)});
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].m_Arcs.size(), 2u);
    ExpectArc(groups[0].m_Arcs[0], 2, 240.f, 120.f);
    ExpectArc(groups[0].m_Arcs[1], 0, 60.f, 300.f);
}

TEST_F(CircleOutlineTest, PlayerCircleInsideIsDroppedAndBulgesOutside)
{
    std::vector<OutlineCircle> circles = {MakeCircle(0, 0, 5)};
    // Reaches 2 from the origin, inside the radius of 5.
    OutlineCircle player = MakeCircle(1, 0, 1);
    auto inside = Refresh(circles, &player);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].m_Arcs[0].m_Circle, 0);

    // The centre now sits on the big circle's border, so the two borders cross.
    player = MakeCircle(5, 0, 1.5f);
    auto bulging = Refresh(circles, &player);
    ASSERT_EQ(bulging.size(), 1u);
    ASSERT_EQ(bulging[0].m_Arcs.size(), 2u);
    // The player is first in the working list, so its pair's first point starts the chain.
    EXPECT_EQ(bulging[0].m_Arcs[0].m_Circle, 0);
    EXPECT_EQ(bulging[0].m_Arcs[1].m_Circle, CircleOutline::c_PlayerCircle);
    ExpectOutlineOfUnion(m_Circles, &player, bulging);

    // An inactive player is left out as other inactive circles are, and the big circle is alone
    // again.
    player.m_IsActive = false;
    EXPECT_EQ(Refresh(circles, &player)[0].m_Arcs.size(), 1u);
}

TEST_F(CircleOutlineTest, ArcShorterThanOneSpacingGivesItsTwoEnds)
{
    CircleOutline::Hull hull;
    // Ten degrees at radius 5 are 0.87 long, less than one spacing of 2, so dividing by the
    // spacing alone would give no point.
    CircleOutline::AddArcToHull({0, 10.f, 20.f}, {0, 0, 0}, 5.f, 2.f, hull);
    ASSERT_EQ(hull.m_HullXYZ.size(), 2u);
    EXPECT_EQ(hull.m_HullXYZ[0], GetPointOnCircle({0, 0, 0}, 5.f, 10.f));
    EXPECT_EQ(hull.m_HullXYZ[1], GetPointOnCircle({0, 0, 0}, 5.f, 20.f));

    // Points take the centre's height; equal angles are a whole turn.
    hull = {};
    // The whole turn is 6.28 long at spacing 1 and gives 6 points, the first at 90 degrees, which
    // is the −z side.
    CircleOutline::AddArcToHull({0, 90.f, 90.f}, {0, 3, 0}, 1.f, 1.f, hull);
    ASSERT_EQ(hull.m_HullXYZ.size(), 6u);
    EXPECT_NEAR(hull.m_HullXYZ[0].z, -1.f, 1e-6f);
    EXPECT_EQ(hull.m_HullXYZ[0].y, 3.f);
}

TEST_F(CircleOutlineTest, EqualTurnsPickTheEarlierEntry)
{
    // Two entries leave circle 1 at the same angle, where entry 0 arrives on it.
    std::vector<Intersection> group = {
        {{}, 0, 10.f, 1, 100.f}, {{}, 2, 50.f, 0, 200.f}, {{}, 1, 150.f, 2, 20.f}, {{}, 1, 150.f, 0, 30.f}};
    // An entry reads: circle left, angle, circle entered, angle. Entry 0 enters circle 1 at 100,
    // and entries 2 and 3 both leave it at 150. Entry 2 is taken, leads to circle 2 and from there
    // through entry 1 back to circle 0, which closes the loop. Entry 3 remains as a loop of its
    // own. The loop ends are positions one past the last entry, hence 3 and 4.
    std::vector<int> loopEnds;
    m_Outline.OrderIntersGroup(group, loopEnds);
    EXPECT_EQ(group[1].m_FromIndex, 1);
    EXPECT_EQ(group[1].m_ToIndex, 2);
    EXPECT_EQ(group[2].m_FromIndex, 2);
    EXPECT_EQ(loopEnds, (std::vector<int>{3, 4}));
}

TEST_F(CircleOutlineTest, RingOfCirclesGivesOuterLoopAndHole)
{
    std::vector<OutlineCircle> ring;
    for (int k = 0; k < 8; ++k)
    {
        float angle = float(k) * 45.f;
        // Neighbouring centres are 2 · 3 · sin 22.5° = 2.3 apart, less than the 3 that two radii
        // span, and the next but one are 4.24 apart. So a circle meets its two neighbours alone
        // and leaves one arc outside and one in the hole.
        ring.push_back({GetPointOnCircle({10, 0, -4}, 3.f, angle), 1.5f, true});
    }
    m_Settings.m_SafeAngle = 0.f;
    auto groups = Refresh(ring);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].m_Arcs.size(), 8u);
    EXPECT_EQ(groups[1].m_Arcs.size(), 8u);
    ExpectOutlineOfUnion(ring, nullptr, groups);

    // A circle in the hole touching no ring circle adds a lone loop; one closing it leaves one loop.
    ring.push_back(MakeCircle(10, -4, 0.5f));
    EXPECT_EQ(Refresh(ring).size(), 3u);
    // The hole reaches at most 1.81 from the ring's centre, so radius 2 covers it whole. The
    // radius of 0.5 stayed clear of the ring, which begins at 1.5.
    ring.back().m_Radius = 2.f;
    EXPECT_EQ(Refresh(ring).size(), 1u);
    ExpectOutlineOfUnion(m_Circles, nullptr, m_Outline.GetArcGroups());
}

TEST_F(CircleOutlineTest, DegenerateLayoutsStayClosedAndFinite)
{
    // Lone arcs have to close fully here, since the outline is compared with the union.
    m_Settings.m_SafeAngle = 0.f;
    struct Case
    {
        const char* m_Name;
        std::vector<OutlineCircle> m_Circles;
        size_t m_Groups;
    };
    std::vector<Case> cases = {
        // Touching from outside: one loop through the touching point, both whole circles.
        {"tangent", {MakeCircle(0, 0, 1), MakeCircle(2, 0, 1)}, 1},
        // Touching from inside: the inner circle adds nothing.
        {"inner tangent", {MakeCircle(0, 0, 2), MakeCircle(1, 0, 1)}, 1},
        // Three circles through the origin, which none covers: the outer border only.
        {"three through a point", {MakeCircle(3, 4, 5), MakeCircle(-3, 4, 5), MakeCircle(0, -5, 5)}, 1},
        // A third circle through a corner of two others.
        {"corner on a third",
         {MakeCircle(-1, 0, std::sqrt(2.f)), MakeCircle(1, 0, std::sqrt(2.f)), MakeCircle(0, 2, 1)},
         1},
        {"chain of tangents",
         {MakeCircle(0, 0, 1), MakeCircle(2, 0, 1), MakeCircle(4, 0, 1), MakeCircle(2, 2, 1)},
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        auto groups = Refresh(c.m_Circles);
        EXPECT_EQ(groups.size(), c.m_Groups);
        ExpectOutlineOfUnion(m_Circles, nullptr, groups);
    }
}

TEST_F(CircleOutlineTest, NearlyDegenerateLayoutsStayConsistent)
{
    // Nudge the degenerate layouts by amounts near float and double rounding.
    m_Settings.m_SafeAngle = 0.f;
    // The smallest steps behave differently by sign: 2.f + 1e-7f rounds back to 2, while 2.f −
    // 1e-7f becomes the next float below it.
    for (float nudge : {1e-7f, -1e-7f, 3e-6f, -3e-6f, 1e-4f, -1e-4f})
    {
        SCOPED_TRACE(nudge);
        Refresh({MakeCircle(0, 0, 1), MakeCircle(2.f + nudge, 0, 1)});
        // No group count is expected, because a nudge may turn a touch into a gap or an overlap.
        // What has to hold is that the outline still bounds the union.
        ExpectOutlineOfUnion(m_Circles, nullptr, m_Outline.GetArcGroups());
        Refresh({MakeCircle(3, 4, 5), MakeCircle(-3, 4, 5 + nudge), MakeCircle(nudge, -5, 5)});
        ExpectOutlineOfUnion(m_Circles, nullptr, m_Outline.GetArcGroups());
        Refresh({MakeCircle(0, 0, 2), MakeCircle(1.f + nudge, 0, 1)});
        ExpectOutlineOfUnion(m_Circles, nullptr, m_Outline.GetArcGroups());
    }
}

TEST_F(CircleOutlineTest, UnusableCirclesAreLeftOut)
{
    float nan = std::nanf("");
    // A NaN centre, a negative or infinite radius and one of 2e6 are dropped. The remaining circle
    // keeps index 4, so m_Circle refers to the list as it was given.
    auto groups = Refresh({MakeCircle(nan, 0, 1), MakeCircle(0, 0, -1), MakeCircle(0, 0, INFINITY),
                           MakeCircle(0, 0, 2e6f), MakeCircle(5, 5, 1)});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].m_Arcs[0].m_Circle, 4);

    // A spacing that is not positive samples each arc by its ends.
    m_Settings.m_PerimeterOffset = 0.f;
    // A NaN safe angle acts like 0, so the arc below runs the full 360 degrees.
    m_Settings.m_SafeAngle = nan;
    groups = Refresh({MakeCircle(5, 5, 1)});
    ExpectArc(groups[0].m_Arcs[0], 0, 0.f, 360.f);
    EXPECT_EQ(groups[0].m_Hull.m_HullXYZ.size(), 2u);
}

TEST_F(CircleOutlineTest, SteadyRefreshReusesItsBuffers)
{
    Layout layout = MakeRandomLayout(7, 40);
    m_Outline.Refresh(layout.m_Circles, layout.GetPlayer(), m_Settings);
    // Keeps the address of the first group's points. If the same layout comes again, the vector
    // must not have been reallocated, so the address has to be unchanged.
    const glm::vec3* points = m_Outline.GetArcGroups()[0].m_Hull.m_HullXYZ.data();
    m_Outline.Refresh(layout.m_Circles, layout.GetPlayer(), m_Settings);
    EXPECT_EQ(m_Outline.GetArcGroups()[0].m_Hull.m_HullXYZ.data(), points);
}
