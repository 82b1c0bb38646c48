/*
 * Checks Collide and CastRay against tables of posed shapes whose outcomes can be worked out by
 * hand. A row pairs a shape with a pose, Place turns the two into a WorldShape, and the test
 * compares the result with what the row expects. Overlap rows run in both argument orders, and a
 * separate test pins down the direction and size of the push-out.
 */
#include "platform/physics/Collide.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

namespace Engine
{
namespace
{

// The default quaternion is the identity, since glm takes w first.
Pose At(glm::vec3 _Position, glm::quat _Rotation = glm::quat(1, 0, 0, 0), glm::vec3 _Scale = glm::vec3(1.f))
{
    return {_Position, _Rotation, _Scale};
}

// The axis must have unit length for angleAxis. Turn(0, c_Y) is no rotation at all; rows use it to
// get to the scale parameter of At.
glm::quat Turn(float _Degrees, glm::vec3 _Axis)
{
    return glm::angleAxis(glm::radians(_Degrees), _Axis);
}

// Several rows come in pairs around a limit. A cube of half size 0.5 turned by 45 degrees reaches
// 0.707 towards a straight one that reaches 0.5, so centres 1.2 apart overlap and 1.25 apart do
// not. The crossed diamond bars reach 0.2 * 1.414 = 0.283 each, 0.566 together, so 0.55 touches
// and 0.6 is clear.
struct OverlapCase
{
    const char* name;
    Shape a;
    Pose poseA;
    Shape b;
    Pose poseB;
    // Exact contact counts as overlap: two spheres of radius 1 with centres 2 apart expect true.
    bool overlaps;
};

// The table below uses these axes while it is being initialised, so they have to be defined before
// it.
const glm::vec3 c_X(1, 0, 0), c_Y(0, 1, 0), c_Z(0, 0, 1);

// Cases whose bounds overlap but whose shapes do not catch a test that stops at bounds.
const OverlapCase c_Overlaps[] = {
    {"sphere sphere apart", Shape::Sphere(1), At({0, 0, 0}), Shape::Sphere(1), At({2.1f, 0, 0}), false},
    {"sphere sphere overlap", Shape::Sphere(1), At({0, 0, 0}), Shape::Sphere(1), At({1.9f, 0, 0}), true},
    {"sphere sphere touching", Shape::Sphere(1), At({0, 0, 0}), Shape::Sphere(1), At({0, 2, 0}), true},
    {"sphere scaled by largest axis", Shape::Sphere(0.5f), At({0, 0, 0}, Turn(0, c_Y), {1, 3, 1}),
     Shape::Sphere(0.1f), At({1.5f, 0, 0}), true},
    {"sphere off box corner", Shape::Sphere(0.5f), At({1.4f, 1.4f, 0}), Shape::Box({1, 1, 1}), At({0, 0, 0}),
     false},
    {"sphere on box corner", Shape::Sphere(0.5f), At({1.3f, 1.3f, 0}), Shape::Box({1, 1, 1}), At({0, 0, 0}),
     true},
    {"sphere along turned box", Shape::Sphere(0.3f), At({1.2f, 0, -1.2f}), Shape::Box({2, 0.5f, 0.5f}),
     At({0, 0, 0}, Turn(45, c_Y)), true},
    {"sphere across turned box", Shape::Sphere(0.3f), At({1.2f, 0, 1.2f}), Shape::Box({2, 0.5f, 0.5f}),
     At({0, 0, 0}, Turn(45, c_Y)), false},
    {"sphere box scaled", Shape::Sphere(0.2f), At({1.9f, 0, 0}), Shape::Box({0.5f, 0.5f, 0.5f}),
     At({0, 0, 0}, Turn(0, c_Y), {4, 1, 1}), true},
    {"sphere beside capsule", Shape::Sphere(0.5f), At({0.9f, 0.5f, 0}), Shape::Capsule(0.5f, 3),
     At({0, 0, 0}), true},
    {"sphere past capsule cap", Shape::Sphere(0.5f), At({0.9f, 1.9f, 0}), Shape::Capsule(0.5f, 3),
     At({0, 0, 0}), false},
    {"capsules crossed near", Shape::Capsule(0.5f, 4, 0), At({0, 0, 0}), Shape::Capsule(0.5f, 4, 2),
     At({0, 0.9f, 0}), true},
    {"capsules crossed far", Shape::Capsule(0.5f, 4, 0), At({0, 0, 0}), Shape::Capsule(0.5f, 4, 2),
     At({0, 1.1f, 0}), false},
    {"capsule along box top", Shape::Capsule(0.25f, 4, 0), At({0, 1.2f, 0}), Shape::Box({1, 1, 1}),
     At({0, 0, 0}), true},
    {"capsule above box top", Shape::Capsule(0.25f, 4, 0), At({0, 1.3f, 0}), Shape::Box({1, 1, 1}),
     At({0, 0, 0}), false},
    // The line x + y = 3 passes the box edge at (1, 1) at 0.707.
    {"tilted capsule near box edge", Shape::Capsule(0.75f, 6), At({1.5f, 1.5f, 0}, Turn(45, c_Z)),
     Shape::Box({1, 1, 1}), At({0, 0, 0}), true},
    {"tilted capsule past box edge", Shape::Capsule(0.65f, 6), At({1.5f, 1.5f, 0}, Turn(45, c_Z)),
     Shape::Box({1, 1, 1}), At({0, 0, 0}), false},
    {"capsule through box", Shape::Capsule(0.1f, 10, 2), At({0, 0, 0}), Shape::Box({1, 1, 1}), At({0, 0, 0}),
     true},
    {"turned cube reaches", Shape::Box({0.5f, 0.5f, 0.5f}), At({0, 0, 0}), Shape::Box({0.5f, 0.5f, 0.5f}),
     At({1.2f, 0, 0}, Turn(45, c_Y)), true},
    {"turned cube short", Shape::Box({0.5f, 0.5f, 0.5f}), At({0, 0, 0}), Shape::Box({0.5f, 0.5f, 0.5f}),
     At({1.25f, 0, 0}, Turn(45, c_Y)), false},
    // Two diamond bars crossing: only the axis across both edges (world y) separates them.
    {"crossed bars separated by edges", Shape::Box({2, 0.2f, 0.2f}), At({0, 0, 0}, Turn(45, c_X)),
     Shape::Box({0.2f, 0.2f, 2}), At({0, 0.6f, 0}, Turn(45, c_Z)), false},
    {"crossed bars touching edges", Shape::Box({2, 0.2f, 0.2f}), At({0, 0, 0}, Turn(45, c_X)),
     Shape::Box({0.2f, 0.2f, 2}), At({0, 0.55f, 0}, Turn(45, c_Z)), true},
};

TEST(PhysicsCollide, OverlapTableBothOrders)
{
    for (const OverlapCase& c : c_Overlaps)
    {
        const WorldShape a = Place(c.a, c.poseA);
        const WorldShape b = Place(c.b, c.poseB);
        EXPECT_EQ(Collide(a, b).has_value(), c.overlaps) << c.name;
        // Whether two shapes overlap must not depend on the argument order, even where the pair
        // mixes shape kinds.
        EXPECT_EQ(Collide(b, a).has_value(), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(PhysicsCollide, PenetrationPushesTheFirstShapeOut)
{
    // Box takes half extents, so this one spans -1 to 1 and its top face lies at y = 1.
    const WorldShape box = Place(Shape::Box({1, 1, 1}), At({0, 0, 0}));

    const auto resting = Collide(Place(Shape::Sphere(0.5f), At({0.2f, 1.3f, 0})), box);
    // An assertion rather than an expectation, because the lines after it read through the
    // optional.
    ASSERT_TRUE(resting);
    EXPECT_NEAR(resting->normal.y, 1.f, 1e-5f);
    // The centre is 0.3 above the face and the radius is 0.5, which leaves 0.5 - 0.3 = 0.2 to
    // push.
    EXPECT_NEAR(resting->depth, 0.2f, 1e-5f);

    // Centre inside, near the top face: out through the top, all the way.
    const auto deep = Collide(Place(Shape::Sphere(0.5f), At({0, 0.8f, 0})), box);
    ASSERT_TRUE(deep);
    EXPECT_NEAR(deep->normal.y, 1.f, 1e-5f);
    // The centre has to travel 0.2 up to the face and then a full radius beyond it: 0.2 + 0.5 =
    // 0.7.
    EXPECT_NEAR(deep->depth, 0.7f, 1e-5f);

    // The normal is the way out for the first argument, so swapping the shapes flips its sign.
    const auto reversed = Collide(box, Place(Shape::Sphere(0.5f), At({0.2f, 1.3f, 0})));
    ASSERT_TRUE(reversed);
    EXPECT_NEAR(reversed->normal.y, -1.f, 1e-5f);

    // The boxes overlap by 2 - 1.8 = 0.2 along x but by 1.5 along y and 2 along z. The axis with
    // the least overlap gives the normal and depth.
    const auto boxes = Collide(Place(Shape::Box({1, 1, 1}), At({1.8f, 0.5f, 0})), box);
    ASSERT_TRUE(boxes);
    EXPECT_NEAR(boxes->normal.x, 1.f, 1e-5f);
    EXPECT_NEAR(boxes->depth, 0.2f, 1e-5f);
}

struct RayCase
{
    const char* name;
    Shape shape;
    Pose pose;
    glm::vec3 origin;
    glm::vec3 direction;
    float expectedDistance; // negative: no hit
    glm::vec3 expectedNormal;
};

// A ray that starts inside a shape expects no hit. For the cap edge, the cap centre is at y = 4 /
// 2 - 0.5 = 1.5. At x = 0.3 the surface is sqrt(0.25 - 0.09) = 0.4 above that, so a ray from y = 5
// travels 3.1, and the normal is (0.3, 0.4) / 0.5.
const RayCase c_Rays[] = {
    {"sphere front", Shape::Sphere(1), At({0, 0, 5}), {0, 0, 0}, {0, 0, 1}, 4, {0, 0, -1}},
    {"sphere missed", Shape::Sphere(1), At({0, 1.1f, 5}), {0, 0, 0}, {0, 0, 1}, -1, {}},
    {"sphere behind", Shape::Sphere(1), At({0, 0, -5}), {0, 0, 0}, {0, 0, 1}, -1, {}},
    {"inside sphere", Shape::Sphere(1), At({0, 0, 0.5f}), {0, 0, 0}, {0, 0, 1}, -1, {}},
    {"capsule side", Shape::Capsule(0.5f, 4), At({3, 0, 0}), {0, 0.5f, 0}, {1, 0, 0}, 2.5f, {-1, 0, 0}},
    {"capsule cap from above", Shape::Capsule(0.5f, 4), At({0, 0, 0}), {0, 5, 0}, {0, -1, 0}, 3, {0, 1, 0}},
    {"capsule cap edge",
     Shape::Capsule(0.5f, 4),
     At({0, 0, 0}),
     {0.3f, 5, 0},
     {0, -1, 0},
     3.1f,
     {0.6f, 0.8f, 0}},
    {"box face", Shape::Box({1, 1, 1}), At({5, 0, 0}), {0, 0.5f, 0.5f}, {1, 0, 0}, 4, {-1, 0, 0}},
    {"turned box face",
     Shape::Box({1, 1, 1}),
     At({5, 0, 0}, Turn(45, glm::vec3(0, 1, 0))),
     {0, 0, 0.1f},
     {1, 0, 0},
     5 - 1.41421356f + 0.1f,
     {-0.70710678f, 0, 0.70710678f}},
    {"inside box", Shape::Box({1, 1, 1}), At({0, 0, 0}), {0, 0, 0}, {1, 0, 0}, -1, {}},
};

TEST(PhysicsCollide, RayTable)
{
    for (const RayCase& c : c_Rays)
    {
        const auto hit = CastRay(Place(c.shape, c.pose), c.origin, glm::normalize(c.direction), 100.f);
        if (c.expectedDistance < 0.f)
        {
            EXPECT_FALSE(hit) << c.name;
            // A row that expects a miss has no hit to read, and its normal is unused.
            continue;
        }
        // A failure here ends the whole test, so the rows after it are not tried.
        ASSERT_TRUE(hit) << c.name;
        EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-4f) << c.name;
        // The length of the difference catches a wrong direction, a flipped sign and a normal that
        // is not unit length.
        EXPECT_LT(glm::length(hit->normal - c.expectedNormal), 1e-3f) << c.name;
    }
}

} // namespace
} // namespace Engine
