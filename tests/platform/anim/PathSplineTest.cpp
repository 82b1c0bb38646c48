/*
 * Checks that a path of straight legs turns a distance into a world position and a direction,
 * wraps distances beyond either end, and copes with having no length.
 */
#include "SceneFixture.h"

#include "platform/anim/PathSpline.h"

namespace Engine
{
namespace
{
class PathSplineTest : public SceneTest
{
protected:
    // The object stands at x = 1, so looked-up points must come out one unit along X from the
    // local points given here.
    PathSpline* Make(std::vector<glm::vec3> _Points, bool _Closed)
    {
        GameObject* o = Create("Path");
        o->SetPosition({1, 0, 0});
        auto* path = o->AddComponent<PathSpline>();
        path->m_Points = std::move(_Points);
        path->m_Closed = _Closed;
        return path;
    }
};

TEST_F(PathSplineTest, LooksUpPointsAndDirectionsByDistanceWrappingAtTheEnd)
{
    // The legs are 3 and 4 long and the closing diagonal 5, so the path measures 7 open and 12
    // closed.
    const std::vector<glm::vec3> corner = {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}};
    struct Case
    {
        bool closed;
        float distance;
        glm::vec3 point, direction;
    } cases[] = {
        {false, 0.f, {1, 0, 0}, {1, 0, 0}},
        {false, 4.f, {4, 0, 1}, {0, 0, 1}},
        {false, 8.f, {2, 0, 0}, {1, 0, 0}},              // open: 7 long, wraps to the start
        {true, 9.f, {2.8f, 0, 2.4f}, {-0.6f, 0, -0.8f}}, // closed: back along the diagonal
        {true, -1.f, {1.6f, 0, 0.8f}, {-0.6f, 0, -0.8f}},
    };
    // Closed at 9 is 2 along the diagonal: (3, 0, 4) + 2 × (-0.6, 0, -0.8) = (1.8, 0, 2.4), and
    // the object's offset makes x 2.8. Minus 1 wraps to 11, which is 4 along it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.closed ? "closed" : "open") << " at " << c.distance);
        PathSpline* path = Make(corner, c.closed);
        EXPECT_FLOAT_EQ(path->GetLength(), c.closed ? 12.f : 7.f);
        EXPECT_NEAR(glm::distance(path->GetPointAtDistance(c.distance), c.point), 0.f, 1e-4f);
        EXPECT_NEAR(glm::distance(path->GetDirectionAtDistance(c.distance), c.direction), 0.f, 1e-4f);
    }
}

TEST_F(PathSplineTest, APathWithoutLengthStaysAtItsFirstPointAndIsRefusedAsContent)
{
    // Two equal points leave no length to wrap by and no direction to derive, so the first point
    // and +Z are returned.
    PathSpline* dot = Make({{2, 0, 2}, {2, 0, 2}}, true);
    EXPECT_EQ(dot->GetPointAtDistance(5.f), glm::vec3(3, 0, 2));
    EXPECT_EQ(dot->GetDirectionAtDistance(5.f), glm::vec3(0, 0, 1));
    EXPECT_NE(Make({{0, 0, 0}}, true)->Validate(), "");
    EXPECT_NE(Make({{0, 0, 0}, {NAN, 0, 0}}, true)->Validate(), "");
}
} // namespace
} // namespace Engine
