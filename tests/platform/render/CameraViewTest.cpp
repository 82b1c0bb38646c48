/*
 * Checks that CameraView converts between world, screen and viewport space consistently, for
 * perspective and orthographic projection alike. Points are projected and brought back, either
 * with their depth or as a ray that is cut with a plane. The last test covers that plane cut
 * alone, because the ray test relies on it.
 */
#include "platform/render/CameraView.h"
#include "platform/core/Math.h"

#include <gtest/gtest.h>

namespace Engine
{
namespace
{
// Off the origin, pitched and yawed, with a portrait screen, so a swapped axis or a mixed-up width
// and height changes the results.
CameraView GameCamera(bool _Orthographic = false)
{
    CameraView camera;
    camera.m_Position = {3.f, 12.f, -8.f};
    camera.m_Rotation = EulerDegrees({55.f, 20.f, 0.f});
    camera.m_FieldOfView = 40.f;
    camera.m_ScreenSize = {720.f, 1280.f};
    camera.m_Orthographic = _Orthographic;
    camera.m_OrthographicSize = 7.f;
    return camera;
}

void ExpectNear(const glm::vec3& _A, const glm::vec3& _B, float _Tolerance)
{
    EXPECT_NEAR(_A.x, _B.x, _Tolerance);
    EXPECT_NEAR(_A.y, _B.y, _Tolerance);
    EXPECT_NEAR(_A.z, _B.z, _Tolerance);
}

TEST(CameraView, WorldToScreenAndBackRoundTrips)
{
    for (bool ortho : {false, true})
    {
        const CameraView camera = GameCamera(ortho);
        for (glm::vec3 world :
             {glm::vec3(0, 0, 0), glm::vec3(5, 0, 4), glm::vec3(-3, 2, 10), glm::vec3(1, -1, 30)})
        {
            SCOPED_TRACE(ortho ? "orthographic" : "perspective");
            glm::vec3 screen = camera.WorldToScreenPoint(world);
            // The z of a screen point is the distance along the camera's forward axis in world
            // units, in both projections. ScreenToWorldPoint needs it to find the way back.
            EXPECT_NEAR(screen.z, glm::dot(world - camera.m_Position, camera.GetForward()), 1e-3f);
            ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);
        }
    }
}

TEST(CameraView, ScreenAxesRunRightAndUpFromTheBottomLeft)
{
    const CameraView camera = GameCamera();
    const glm::vec3 ahead = camera.m_Position + camera.GetForward() * 10.f;
    // A point on the view axis lands in the middle of the 720 by 1280 screen, and its depth is the
    // 10 units it lies ahead.
    ExpectNear(camera.WorldToScreenPoint(ahead), {360.f, 640.f, 10.f}, 1e-2f);
    EXPECT_GT(camera.WorldToScreenPoint(ahead + camera.GetRight()).x, 360.f);
    EXPECT_GT(camera.WorldToScreenPoint(ahead + camera.GetUp()).y, 640.f);
    // The top edge of the view lies half the field of view above the axis.
    glm::vec3 top =
        camera.m_Position + camera.m_Rotation * glm::vec3(0, std::tan(glm::radians(20.f)), 1.f) * 10.f;
    // The field of view of 40 is vertical, so a point 20 degrees above the axis falls on the top
    // edge.
    EXPECT_NEAR(camera.WorldToScreenPoint(top).y, 1280.f, 1e-2f);
    // Behind the camera: negative depth.
    EXPECT_LT(camera.WorldToScreenPoint(camera.m_Position - camera.GetForward()).z, 0.f);
    // Viewport coordinates are fractions of the screen: 360 / 720 = 0.5.
    EXPECT_NEAR(camera.WorldToViewportPoint(ahead).x, 0.5f, 1e-5f);
}

TEST(CameraView, RayThroughAScreenPointPassesThroughWhatIsDrawnThere)
{
    for (bool ortho : {false, true})
    {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        const CameraView camera = GameCamera(ortho);
        // Lies on y = 0, so cutting the ray with the ground plane must give this very point.
        const glm::vec3 world(2.f, 0.f, 5.f);
        // The conversion to vec2 drops the depth; the ray covers all depths at that pixel.
        Ray ray = camera.ScreenPointToRay(glm::vec2(camera.WorldToScreenPoint(world)));
        EXPECT_NEAR(glm::length(ray.m_Direction), 1.f, 1e-5f);
        // The ray starts on the near plane, not at the camera position.
        EXPECT_NEAR(glm::dot(ray.m_Origin - camera.m_Position, camera.GetForward()), camera.m_Near, 1e-4f);
        float enter = 0.f;
        ASSERT_TRUE(Plane::FromPoint({0, 1, 0}, {0, 0, 0}).Raycast(ray, enter));
        ExpectNear(ray.GetPoint(enter), world, 1e-3f);
    }
}

TEST(CameraView, PlaneRaycastMissesWhenParallelOrBehind)
{
    Plane ground = Plane::FromPoint({0, 1, 0}, {0, 0, 0});
    // Starts at a value other than 0, so the check below shows that a parallel ray resets it.
    float enter = 1.f;
    EXPECT_FALSE(ground.Raycast({{0, 5, 0}, {1, 0, 0}}, enter));
    EXPECT_EQ(enter, 0.f);
    EXPECT_FALSE(ground.Raycast({{0, 5, 0}, {0, 1, 0}}, enter));
    // The plane lies behind the ray: the call reports a miss but still hands back the negative
    // distance.
    EXPECT_LT(enter, 0.f);
}

} // namespace
} // namespace Engine
