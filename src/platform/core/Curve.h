// AnimationCurve: authored keyframes with tangents, evaluated as cubic Hermite segments and clamped
// to the first and last value outside the keys — the curves timed sequences follow.
#pragma once

#include <vector>

namespace Engine
{

struct Keyframe
{
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

class AnimationCurve
{
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> _Keys);

    static AnimationCurve Linear(float _T0, float _V0, float _T1, float _V1);
    static AnimationCurve EaseInOut(float _T0, float _V0, float _T1, float _V1);
    static AnimationCurve Constant(float _Value);

    // An empty curve evaluates to 0.
    float Evaluate(float _Time) const;

    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    void SetKeys(std::vector<Keyframe> _Keys);

private:
    std::vector<Keyframe> m_Keys; // sorted by time
};

} // namespace Engine
