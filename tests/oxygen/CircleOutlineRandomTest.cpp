/*
 * Runs CircleOutline on generated layouts and judges the result in three ways: equality with the
 * plain ReferenceOutline, a check that the arcs bound the union of the circles, and stored digests
 * of arcs and points. Layouts are built from a seed and a size, and SCOPED_TRACE prints the seed,
 * so a failing layout can be run again by itself. Each test keeps one CircleOutline for its whole
 * run of layouts, so anything left over from an earlier Refresh would show up as a difference.
 */
#include "OutlineChecks.h"
#include "OutlineReference.h"

#include "oxygen/CircleOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>

namespace
{
// Compares floats for equality, without a tolerance, and expects groups and arcs in the same
// order. The sizes are asserted before anything is indexed; a failed assert leaves this helper but
// not the calling test.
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
        // Sizes run from 2 to 74 circles. Seed 6 gives 74 and seed 7 gives 2, so a large layout is
        // followed directly by a tiny one on the same buffers.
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
    // With the default safe angle the arc of a lone circle stops at 359.9 degrees. Setting it to 0
    // closes that gap before the outline is compared with the union.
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
        // Draws until 16 different circles are found. There are 9 · 9 · 3 = 243 combinations of
        // centre and radius, so the loop comes to an end.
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

namespace
{
// Circles on a half-unit lattice, each either free, a copy of an earlier one, inside an earlier
// one (same centre, or touching it from inside) or touching an earlier one from outside; in
// float these touch exactly. Ten in a hundred are inactive.
std::vector<OutlineCircle> MakeTouchingLayout(uint32_t _Seed, int _Count)
{
    std::mt19937 random(_Seed);
    // The side grows with the square root of the count, which keeps the density about the same: 12
    // circles give 10, and 3000 give 164.
    float side = std::floor(3.f * std::sqrt(float(_Count)));
    std::uniform_int_distribution<int> position(0, int(side) * 2), radius(2, 8), kind(0, 4), axis(0, 3);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<OutlineCircle> circles;
    while (int(circles.size()) < _Count)
    {
        // A braced initialiser is evaluated from left to right, so x, z, radius and activity are
        // drawn in this order. Reordering the draws would give other layouts and with them other
        // digests.
        OutlineCircle circle{{float(position(random)) / 2.f, 0.f, float(position(random)) / 2.f},
                             float(radius(random)) / 2.f,
                             percent(random) >= 10};
        int k = kind(random);
        if (!circles.empty() && k > 0)
        {
            // The position draw serves here as an index. Its largest value is 2 · side, so with
            // 3000 circles the earlier circle is one of the first 329.
            const OutlineCircle& other = circles[size_t(position(random)) % circles.size()];
            glm::vec3 direction = std::array{glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1),
                                             glm::vec3(0, 0, -1)}[size_t(axis(random))];
            // Kinds 1 and 2 stay on this centre; the others shift away from it along one axis. For
            // kind 3 with radii 4 and 1.5 the shift is 2.5, and 2.5 + 1.5 = 4 touches from inside;
            // a circle that is not smaller goes to the outside case instead. For kind 2 with radii
            // 1 and 3 the difference is negative and the radius is held at 0.5.
            circle.m_Center = other.m_Center;
            if (k == 1)
                circle.m_Radius = other.m_Radius; // equal
            else if (k == 2)
                circle.m_Radius = std::max(0.5f, other.m_Radius - circle.m_Radius); // same centre
            else if (k == 3 && circle.m_Radius < other.m_Radius)
                circle.m_Center += direction * (other.m_Radius - circle.m_Radius); // touching inside
            else
                circle.m_Center += direction * (other.m_Radius + circle.m_Radius); // touching outside
        }
        circles.push_back(circle);
    }
    return circles;
}

// FNV-1a over the circle, both angles of every arc and every sampled point: exact, bit for bit.
uint64_t Digest(std::span<const CircleOutline::ArcGroup> _Groups)
{
    uint64_t hash = 14695981039346656037ull;
    auto add = [&](const void* _Data, size_t _Size)
    {
        for (size_t i = 0; i < _Size; ++i)
            hash = (hash ^ static_cast<const unsigned char*>(_Data)[i]) * 1099511628211ull;
    };
    for (const CircleOutline::ArcGroup& group : _Groups)
    {
        for (const CircleOutline::Arc& arc : group.m_Arcs)
        {
            // The fields are added one by one, so padding between them cannot enter the hash.
            add(&arc.m_Circle, sizeof(arc.m_Circle));
            add(&arc.m_FromAngle, sizeof(arc.m_FromAngle));
            add(&arc.m_ToAngle, sizeof(arc.m_ToAngle));
        }
        for (const glm::vec3& point : group.m_Hull.m_HullXYZ)
            add(&point, sizeof(point));
        // Marks the end of a group, so that moving an arc or a point into the neighbouring group
        // changes the digest.
        add("|", 1);
    }
    return hash;
}
} // namespace

TEST(CircleOutlineRandomTest, LargeAndTouchingLayoutsKeepTheirOutline)
{
    // Digests of the outline as the version before the neighbour lists computed it: arcs and
    // points must stay the same to the bit. Touching layouts, and random ones with a player.
    struct Case
    {
        bool m_IsTouching;
        uint32_t m_Seed;
        int m_Count;
        size_t m_Groups;
        uint64_t m_Digest;
    };
    // A change to the way the layouts are drawn alters these values just as a change to the
    // outline does, so the generators have to stay fixed along with the numbers.
    const Case cases[] = {
        {true, 1, 12, 1, 667498159073553739ull},        {true, 2, 30, 5, 12872922989861754114ull},
        {true, 3, 60, 6, 5377842221097623315ull},       {true, 4, 150, 13, 12388156075765248428ull},
        {true, 5, 400, 40, 13587984112835542192ull},    {true, 6, 1000, 74, 4269117198043509282ull},
        {true, 7, 3000, 183, 13585277198100826716ull},  {false, 11, 500, 47, 12659538821558232300ull},
        {false, 12, 2000, 173, 6384379692889502006ull}, {false, 13, 5000, 482, 3561283317718960986ull},
    };
    CircleOutline outline;
    // The digests hold for the default settings: another spacing moves the sampled points, and
    // another safe angle moves the end of a lone arc.
    OutlineSettings settings;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.m_IsTouching ? "touching" : "random") << " seed " << c.m_Seed
                                        << ", " << c.m_Count << " circles");
        Layout layout;
        if (c.m_IsTouching)
            layout.m_Circles = MakeTouchingLayout(c.m_Seed, c.m_Count);
        else
            layout = MakeRandomLayout(c.m_Seed, c.m_Count);
        outline.Refresh(layout.m_Circles, layout.GetPlayer(), settings);
        // Checked apart from the digest, because a differing count says something about what
        // changed and a differing hash does not.
        EXPECT_EQ(outline.GetArcGroups().size(), c.m_Groups);
        EXPECT_EQ(Digest(outline.GetArcGroups()), c.m_Digest);
    }
}
