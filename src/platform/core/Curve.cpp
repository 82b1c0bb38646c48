/*
 * Builds keyframe curves and evaluates them by clamping outside the keys and blending the two
 * surrounding keys inside; the search relies on SetKeys having sorted them.
 */
#include "platform/core/Curve.h"

#include <algorithm>

namespace Engine
{

AnimationCurve::AnimationCurve(std::vector<Keyframe> _Keys)
{
    SetKeys(std::move(_Keys));
}

void AnimationCurve::SetKeys(std::vector<Keyframe> _Keys)
{
    m_Keys = std::move(_Keys);
    // Stable, so keys sharing a time keep their given order and form a step: from that time on,
    // the last of them leads.
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](const Keyframe& _A, const Keyframe& _B) { return _A.time < _B.time; });
}

AnimationCurve AnimationCurve::Linear(float _T0, float _V0, float _T1, float _V1)
{
    // Equal times would divide by zero; the two keys then act as a jump from _V0 to _V1.
    float slope = _T1 != _T0 ? (_V1 - _V0) / (_T1 - _T0) : 0.f;
    return AnimationCurve({{_T0, _V0, slope, slope}, {_T1, _V1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float _T0, float _V0, float _T1, float _V1)
{
    return AnimationCurve({{_T0, _V0, 0.f, 0.f}, {_T1, _V1, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::Constant(float _Value)
{
    return AnimationCurve({{0.f, _Value, 0.f, 0.f}});
}

float AnimationCurve::Evaluate(float _Time) const
{
    if (m_Keys.empty())
        return 0.f;
    if (_Time <= m_Keys.front().time)
        return m_Keys.front().value;
    if (_Time >= m_Keys.back().time)
        return m_Keys.back().value;
    auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), _Time,
                                 [](float _T, const Keyframe& _K) { return _T < _K.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float dt = b.time - a.time;
    if (dt <= 0.f)
        return b.value;
    float t = (_Time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are slopes in value per unit of time, so dt scales them to the segment. Linear(0,
    // 0, 2, 4) at time 1 has t = 0.5 and slope 2: 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace Engine
