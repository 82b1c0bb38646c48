// StuckWatch: the stuck rule of the self-playing player. Progress is anything a player would call
// getting on (the phase, the goal, what is carried, what the needs still lack, a screen opening or
// closing) or coming nearer to the current target than ever before; with none for c_StuckAfter game
// seconds the player is stuck.
#pragma once

#include <glm/glm.hpp>

#include <string>

namespace Autoplay
{

class StuckWatch
{
public:
    static constexpr double c_StuckAfter = 60.0;

    // One look at game time _Time: _Progress sums up what has been achieved, _Distance is how far
    // the target (_Target) still is. Returns true once stuck.
    bool Look(double _Time, const std::string& _Progress, const glm::vec3& _Target, float _Distance);
    // Nothing to get on with (every goal reached): waiting is not being stuck.
    void Rest(double _Time);
    double GetStalled(double _Time) const { return _Time - m_Since; }

private:
    std::string m_Progress;
    glm::vec3 m_Target{0.f};
    float m_Best = 0.f;
    double m_Since = 0.0;
};

} // namespace Autoplay
