// Small math helpers shared by engine and game: rounding rules, horizontal geometry, easing.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>

namespace Engine
{

// Nearest integer, halves to the even neighbour (2.5 → 2, 3.5 → 4).
inline int32_t RoundToInt(float _Value)
{
    return int32_t(std::nearbyint(_Value));
}
inline int32_t FloorToInt(float _Value)
{
    return int32_t(std::floor(_Value));
}
inline int32_t CeilToInt(float _Value)
{
    return int32_t(std::ceil(_Value));
}

inline float Clamp01(float _Value)
{
    return _Value < 0.f ? 0.f : (_Value > 1.f ? 1.f : _Value);
}
inline float Lerp(float _A, float _B, float _T)
{
    return _A + (_B - _A) * Clamp01(_T);
}
inline float InverseLerp(float _A, float _B, float _Value)
{
    return _A == _B ? 0.f : Clamp01((_Value - _A) / (_B - _A));
}

// Distance on the ground plane: only x and z count.
inline float HorizontalDistance(const glm::vec3& _A, const glm::vec3& _B)
{
    return glm::length(glm::vec2(_B.x - _A.x, _B.z - _A.z));
}

inline bool IsFinite(const glm::vec3& _V)
{
    return std::isfinite(_V.x) && std::isfinite(_V.y) && std::isfinite(_V.z);
}
inline bool IsFinite(const glm::quat& _Q)
{
    return std::isfinite(_Q.x) && std::isfinite(_Q.y) && std::isfinite(_Q.z) && std::isfinite(_Q.w);
}

// Rotation from Euler angles in degrees (applied z, then x, then y, as authored in content).
glm::quat EulerDegrees(const glm::vec3& _Degrees);
// The world's horizontal forward direction (+z) turned about the vertical axis by _Degrees.
inline glm::vec3 Heading(float _Degrees)
{
    return EulerDegrees({0.f, _Degrees, 0.f}) * glm::vec3(0.f, 0.f, 1.f);
}
glm::vec3 ToEulerDegrees(const glm::quat& _Rotation);

// Rotation that looks along _Forward (+z of the object) with _Up as up.
glm::quat LookRotation(const glm::vec3& _Forward, const glm::vec3& _Up = glm::vec3(0, 1, 0));

// Moves _Current towards _Target by at most _MaxDelta.
float MoveTowards(float _Current, float _Target, float _MaxDelta);
glm::vec3 MoveTowards(const glm::vec3& _Current, const glm::vec3& _Target, float _MaxDelta);

} // namespace Engine
