/*
 * Turns world points into viewport fractions and pixels, and pixels back into world points and
 * rays. The way in runs through the view and projection matrices; the way back rebuilds the same
 * geometry from the field of view without inverting them, so a change to one path needs its match
 * in the other. Nothing is cached: results follow the fields as they are at the call.
 */
#include "platform/render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Engine
{

Plane Plane::FromPoint(const glm::vec3& _Normal, const glm::vec3& _Point)
{
    glm::vec3 n = glm::normalize(_Normal);
    // Normal (0, 2, 0) through (5, 3, 0) gives n = (0, 1, 0) and distance -3, the plane y = 3.
    return {n, -glm::dot(n, _Point)};
}

bool Plane::Raycast(const Ray& _Ray, float& _Enter) const
{
    float along = glm::dot(_Ray.m_Direction, m_Normal);
    float height = glm::dot(_Ray.m_Origin, m_Normal) + m_Distance;
    if (std::abs(along) < 1e-7f)
    {
        _Enter = 0.f;
        return false;
    }
    // Height changes by along per unit travelled: from height 4 with along -0.5 the plane is 8
    // units away.
    _Enter = -height / along;
    return _Enter > 0.f;
}

float CameraView::GetAspect() const
{
    return m_ScreenSize.y > 0.f ? m_ScreenSize.x / m_ScreenSize.y : 1.f;
}

glm::mat4 CameraView::GetViewMatrix() const
{
    glm::mat4 world = glm::translate(glm::mat4(1.f), m_Position) * glm::mat4_cast(m_Rotation);
    return glm::inverse(world);
}

glm::mat4 CameraView::GetProjectionMatrix() const
{
    float nearPlane = std::max(m_Near, 1e-4f);
    // Keeps far above near, or the projection's depth range would divide by zero.
    float farPlane = std::max(m_Far, nearPlane * 1.001f);
    if (m_Orthographic)
    {
        float h = m_OrthographicSize, w = h * GetAspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    float fov = glm::radians(std::clamp(m_FieldOfView, 1e-3f, 179.f));
    return glm::perspectiveLH_NO(fov, GetAspect(), nearPlane, farPlane);
}

glm::vec3 CameraView::WorldToViewportPoint(const glm::vec3& _World) const
{
    glm::vec4 view = GetViewMatrix() * glm::vec4(_World, 1.f);
    glm::vec4 clip = GetProjectionMatrix() * view;
    // w is the view depth; for points behind the camera the division mirrors them.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, view.z};
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& _World) const
{
    glm::vec3 v = WorldToViewportPoint(_World);
    return {v.x * m_ScreenSize.x, v.y * m_ScreenSize.y, v.z};
}

glm::vec3 CameraView::ScreenToWorldPoint(const glm::vec3& _Screen) const
{
    // The point at view depth z on the line through the screen point.
    float nx = m_ScreenSize.x > 0.f ? _Screen.x / m_ScreenSize.x * 2.f - 1.f : 0.f;
    float ny = m_ScreenSize.y > 0.f ? _Screen.y / m_ScreenSize.y * 2.f - 1.f : 0.f;
    // Half the view's height at this depth: 60 degrees at depth 10 gives tan(30 degrees) * 10,
    // about 5.77. A negative depth flips the sign, which undoes the mirroring of points behind the
    // camera.
    float halfHeight =
        m_Orthographic ? m_OrthographicSize
                       : std::tan(glm::radians(std::clamp(m_FieldOfView, 1e-3f, 179.f)) * 0.5f) * _Screen.z;
    glm::vec3 local(nx * halfHeight * GetAspect(), ny * halfHeight, _Screen.z);
    return m_Position + m_Rotation * local;
}

Ray CameraView::ScreenPointToRay(const glm::vec2& _Screen) const
{
    glm::vec3 nearPoint = ScreenToWorldPoint({_Screen, m_Near});
    if (m_Orthographic)
        return {nearPoint, GetForward()};
    glm::vec3 farPoint = ScreenToWorldPoint({_Screen, m_Near + 1.f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

} // namespace Engine
