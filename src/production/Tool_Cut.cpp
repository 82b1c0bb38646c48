/*
 * Runs the swing as one endless sequence that alternates between showing the animation and landing
 * a hit. Play starts it and Stop ends it; both the pose and the hit go to the grinder stored by
 * the base, and are skipped once that reference is empty.
 */
#include "production/Tool_Cut.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"

#include <cmath>

using namespace Engine;

REGISTER_COMPONENT(Tool_Cut);

void Tool_Cut::Reflect(Reflector& _R)
{
    Tool::Reflect(_R);
    _R.Field("m_PlayerStateHitPercents", m_PlayerStateHitPercents);
}

std::string Tool_Cut::Validate() const
{
    if (std::string problem = Tool::Validate(); !problem.empty())
        return problem;
    const std::vector<float>& p = m_PlayerStateHitPercents;
    if (p.empty())
        return "m_PlayerStateHitPercents: at least one moment of the cycle for the hits";
    for (size_t i = 0; i < p.size(); ++i)
        if (!(p[i] >= 0.f && p[i] < 1.f) || (i > 0 && !(p[i] > p[i - 1])))
            return "m_PlayerStateHitPercents[" + std::to_string(i) +
                   "]: the moments must grow, each at least 0 and below 1";
    return {};
}

void Tool_Cut::Play(IGrinder* _Grinder)
{
    Tool::Play(_Grinder);
    // Ends a swing left from an earlier Play; two running together would double the hits.
    StopSequence(m_Swing);
    // Swing reads p[0] straight away, so an empty list must not start it.
    if (!m_PlayerStateHitPercents.empty())
        m_Swing = StartSequence(Swing());
}

void Tool_Cut::Stop()
{
    Tool::Stop();
    StopSequence(m_Swing);
}

Sequence Tool_Cut::Swing()
{
    const std::vector<float>& p = m_PlayerStateHitPercents;
    size_t k = 0;
    // The hit comes one frame after the cycle reaches its moment, so that a period is f whole seconds
    // and not a frame less.
    co_await Tween(m_GrindFrequency * p[0], [&](float _T) { Show(Lerp(0.f, p[0], _T)); });
    co_await NextFrame();
    Hit();
    for (;;)
    {
        // Every segment takes a whole period, however far apart its two moments are.
        const float from = p[k];
        // After the last moment the segment runs on to the first moment of the next cycle: with
        // 0.2 and 0.7 it goes from 0.7 to 1.2. A single moment of 0.5 gives 0.5 to 1.5, one full
        // cycle.
        const float to = k + 1 < p.size() ? p[k + 1] : p[0] + 1.f;
        co_await Tween(m_GrindFrequency,
                       [&](float _T)
                       {
                           const float time = from + (to - from) * _T;
                           // Dropping the whole part keeps the time in [0, 1): 1.2 is shown as
                           // 0.2.
                           Show(time - std::floor(time));
                       });
        co_await NextFrame();
        Hit();
        k = (k + 1) % p.size();
    }
}

void Tool_Cut::Show(float _Percent)
{
    if (IGrinder* grinder = m_Grinder.Get())
        grinder->PlayAnimState(m_PlayerStateName, _Percent);
}

void Tool_Cut::Hit()
{
    if (IGrinder* grinder = m_Grinder.Get())
        grinder->GrindHit();
}
