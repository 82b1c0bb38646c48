// Ground-plane conventions of the oxygen circles. Distances count x and z only; angles are degrees
// in [0, 360), growing from +x towards −z (the direction at angle a is (cos a, 0, −sin a)); a
// position is covered by a circle when it is strictly nearer to the centre than the radius.
#pragma once

#include "platform/core/Math.h"

#include <glm/glm.hpp>

#include <cmath>

// Angle of the direction (_DX, _DZ), in degrees in [0, 360).
inline double GetDirectionAngle(double _DX, double _DZ)
{
    double angle = std::atan2(-_DZ, _DX) * 57.295779513082320876798;
    // + 0.0 turns −0 into 0.
    return (angle < 0.0 ? angle + 360.0 : angle) + 0.0;
}

// Rounds an angle to float and keeps it below 360 (a tiny negative angle plus 360 rounds to 360).
inline float ToFloatAngle(double _Degrees)
{
    float angle = float(_Degrees);
    return angle >= 360.f ? 0.f : angle;
}

// The angle of _Position on the circle centred at _Center.
inline float GetSignedAngle(const glm::vec3& _Center, const glm::vec3& _Position)
{
    return ToFloatAngle(
        GetDirectionAngle(double(_Position.x) - double(_Center.x), double(_Position.z) - double(_Center.z)));
}

inline float GetCircleDistance(const glm::vec3& _A, const glm::vec3& _B)
{
    return Engine::HorizontalDistance(_A, _B);
}

// The point of a circle at an angle, at the centre's height.
inline glm::vec3 GetPointOnCircle(const glm::vec3& _Center, float _Radius, float _Degrees)
{
    float radians = glm::radians(_Degrees);
    return glm::vec3(_Center.x + std::cos(radians) * _Radius, _Center.y,
                     _Center.z - std::sin(radians) * _Radius);
}
