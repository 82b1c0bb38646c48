/*
 * Converts between Euler angles, directions and quaternions, and steps values towards a target
 * without overshooting.
 */
#include "platform/core/Math.h"

namespace Engine
{

glm::quat EulerDegrees(const glm::vec3& _Degrees)
{
    glm::vec3 r = glm::radians(_Degrees);
    // The rightmost factor acts first: z, then x, then y.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEulerDegrees(const glm::quat& _Rotation)
{
    // Inverse of EulerDegrees (YXZ order).
    glm::mat3 m = glm::mat3_cast(_Rotation);
    // Rounding can push the element just past 1, where asin would return NaN.
    float x = std::asin(glm::clamp(-m[2][1], -1.f, 1.f));
    float y, z;
    if (std::abs(m[2][1]) < 0.9999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Near 90 degrees of pitch, y and z turn about the same axis; z is set to 0 and y carries
        // the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return glm::degrees(glm::vec3(x, y, z));
}

glm::quat LookRotation(const glm::vec3& _Forward, const glm::vec3& _Up)
{
    float len = glm::length(_Forward);
    // Written as a negation so that a NaN length also gives the identity.
    if (!(len > 1e-6f))
        return glm::quat(1, 0, 0, 0);
    glm::vec3 f = _Forward / len;
    glm::vec3 r = glm::cross(_Up, f);
    // Forward parallel to _Up leaves no sideways direction, so world z replaces _Up.
    if (glm::length(r) < 1e-6f)
        r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

float MoveTowards(float _Current, float _Target, float _MaxDelta)
{
    if (std::abs(_Target - _Current) <= _MaxDelta)
        return _Target;
    return _Current + (_Target > _Current ? _MaxDelta : -_MaxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& _Current, const glm::vec3& _Target, float _MaxDelta)
{
    glm::vec3 d = _Target - _Current;
    float len = glm::length(d);
    if (len <= _MaxDelta || len == 0.f)
        return _Target;
    return _Current + d / len * _MaxDelta;
}

} // namespace Engine
