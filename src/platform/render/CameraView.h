// Camera math: the view and projection (perspective, or orthographic for flat overlays) of a camera
// pose, and conversions between the world and the screen. The camera looks along its local +z with +y up and
// +x to the right (the engine's frame: x right, y up, z forward). Screen points are in pixels of the camera's
// viewport from its bottom-left corner, with z the depth along the camera's forward axis (negative behind the
// camera, where the point is mirrored).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine
{

struct Ray
{
    glm::vec3 m_Origin{0.f};
    glm::vec3 m_Direction{0.f, 0.f, 1.f}; // unit length

    glm::vec3 GetPoint(float _Distance) const { return m_Origin + m_Direction * _Distance; }
};

struct Plane
{
    glm::vec3 m_Normal{0.f, 1.f, 0.f}; // unit length
    float m_Distance = 0.f;            // plane: dot(normal, p) + distance = 0

    static Plane FromPoint(const glm::vec3& _Normal, const glm::vec3& _Point);
    // Distance along the ray to the plane; false when the ray is parallel or points away (then
    // _Enter is the negative distance behind the origin, or 0 when parallel).
    bool Raycast(const Ray& _Ray, float& _Enter) const;
};

struct CameraView
{
    glm::vec3 m_Position{0.f};
    glm::quat m_Rotation{1.f, 0.f, 0.f, 0.f};
    float m_FieldOfView = 60.f; // vertical, degrees
    float m_Near = 0.3f;
    float m_Far = 1000.f;
    glm::vec2 m_ScreenSize{540.f, 960.f}; // viewport in pixels
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.f; // half the view's height in world units

    float GetAspect() const;
    glm::vec3 GetForward() const { return m_Rotation * glm::vec3(0, 0, 1); }
    glm::vec3 GetRight() const { return m_Rotation * glm::vec3(1, 0, 0); }
    glm::vec3 GetUp() const { return m_Rotation * glm::vec3(0, 1, 0); }

    glm::mat4 GetViewMatrix() const;
    // Maps view depth [near, far] to GL clip space (−1 … 1).
    glm::mat4 GetProjectionMatrix() const;
    glm::mat4 GetViewProjection() const { return GetProjectionMatrix() * GetViewMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& _World) const;
    // _Screen.z is the depth along the forward axis.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& _Screen) const;
    // (0, 0) bottom-left to (1, 1) top-right; z as for the screen.
    glm::vec3 WorldToViewportPoint(const glm::vec3& _World) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const glm::vec2& _Screen) const;
};

} // namespace Engine
