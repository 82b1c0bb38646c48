#include "autoplay/StuckWatch.h"

namespace Autoplay
{
namespace
{
// Coming this much nearer to the target counts; a step back and forth does not.
constexpr float c_Nearer = 0.5f;
// A target that moved this far is another one: its distance is measured afresh.
constexpr float c_OtherTarget = 1.f;
} // namespace

bool StuckWatch::Look(double _Time, const std::string& _Progress, const glm::vec3& _Target, float _Distance)
{
    const bool otherTarget = glm::distance(_Target, m_Target) > c_OtherTarget;
    if (_Progress != m_Progress || _Distance < m_Best - c_Nearer)
        m_Since = _Time;
    if (_Progress != m_Progress || otherTarget || _Distance < m_Best - c_Nearer)
    {
        m_Progress = _Progress;
        m_Target = _Target;
        m_Best = _Distance;
    }
    return _Time - m_Since >= c_StuckAfter;
}

void StuckWatch::Rest(double _Time)
{
    m_Since = _Time;
}

} // namespace Autoplay
