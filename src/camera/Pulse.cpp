/*
 * Throbs the object by setting its local scale each frame from an endless coroutine. Each scale is
 * computed from the one captured in Awake, not from the last frame's, so the size does not drift.
 */
#include "camera/Pulse.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

REGISTER_COMPONENT(Pulse);

using namespace Engine;

void Pulse::Reflect(Reflector& _R)
{
    _R.Field("m_PulseDuration", m_PulseDuration);
    _R.Field("m_PulseFactor", m_PulseFactor);
    _R.Field("m_PulseCurve", m_PulseCurve);
    _R.Field("m_PulseOnEnable", m_PulseOnEnable);
}

void Pulse::Awake()
{
    m_StartScale = GetGameObject()->GetLocalScale();
}

void Pulse::OnEnable()
{
    if (m_PulseOnEnable)
        PlayPulse();
}

void Pulse::OnDisable()
{
    if (m_PulseOnEnable)
        StopPulse();
}

void Pulse::PlayPulse()
{
    StartSequence(PulseLoop());
}

void Pulse::StopPulse()
{
    StopAllSequences();
}

Sequence Pulse::PulseLoop()
{
    float t = 0.f;
    for (;;)
    {
        t += Time::Delta() / m_PulseDuration;
        GetGameObject()->SetLocalScale(m_StartScale * Lerp(1.f, m_PulseFactor, m_PulseCurve.Evaluate(t)));
        co_await NextFrame();
        // The excess over 1 is dropped rather than carried into the next loop.
        if (t >= 1.f)
            t = 0.f;
    }
}
