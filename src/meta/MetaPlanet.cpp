/*
 * Switches a planet between its dead and revived looks and pulses its scale. SetActive records the
 * state, then either writes the end values directly or starts two sequences side by side:
 * TextureChange for the surface and PropsActivation, which launches one PropActivation per prop.
 * PlayPulse starts an endless sequence and keeps its handle, which doubles as the pulsing flag.
 */
#include "meta/MetaPlanet.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/scene/MeshRenderer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

REGISTER_COMPONENT(MetaPlanet);

void MetaPlanet::MetaProp::Reflect(Reflector& _R)
{
    _R.Field("m_InactiveProp", m_InactiveProp);
    _R.Field("m_ActiveProp", m_ActiveProp);
}

void MetaPlanet::Reflect(Reflector& _R)
{
    _R.Field("m_PlanetRenderer", m_PlanetRenderer);
    _R.Field("m_Props", m_Props);
    _R.Field("m_InactiveColor", m_InactiveColor);
    _R.Field("m_ActiveColor", m_ActiveColor);
    _R.Field("m_ActivationDuration", m_ActivationDuration);
    _R.Field("m_PropActivationDuration", m_PropActivationDuration);
    _R.Field("m_PropActivationCurve", m_PropActivationCurve);
    _R.Field("m_PulseDuration", m_PulseDuration);
    _R.Field("m_PulseScaleFactor", m_PulseScaleFactor);
    _R.Field("m_PulseCurve", m_PulseCurve);
}

std::string MetaPlanet::Validate() const
{
    if (!m_PlanetRenderer)
        return "m_PlanetRenderer: the planet's surface";
    // The comparisons are negated so that NaN, which fails every comparison, is refused too.
    if (!(m_ActivationDuration >= 0.f) || !(m_PropActivationDuration >= 0.f))
        return "m_ActivationDuration, m_PropActivationDuration: seconds, at least 0";
    // A pulse of no length would restart in the same frame for ever.
    if (!(m_PulseDuration > 0.f))
        return "m_PulseDuration: seconds of one pulse, above 0";
    // Zero and negative factors pass; only NaN and infinities are refused.
    if (!std::isfinite(m_PulseScaleFactor))
        return "m_PulseScaleFactor: a finite scale";
    return {};
}

void MetaPlanet::WriteState(nlohmann::json& _Entry) const
{
    _Entry["active"] = m_IsActive;
    _Entry["pulsing"] = IsPulsing();
}

Material* MetaPlanet::GetMaterial()
{
    MeshRenderer* renderer = m_PlanetRenderer.Get();
    return renderer ? renderer->GetMaterial() : nullptr;
}

void MetaPlanet::SetActive(bool _Active, bool _Immediate)
{
    // Set before any animation runs, so IsActive and the written state report the revival from its
    // start, not its end.
    m_IsActive = _Active;
    if (_Active && !_Immediate)
    {
        StartSequence(TextureChange());
        StartSequence(PropsActivation());
        return;
    }
    // Reached for an immediate change and also for any deactivation, whatever _Immediate says.
    for (const MetaProp& prop : m_Props)
    {
        if (GameObject* inactive = prop.m_InactiveProp.Get())
            inactive->SetActive(!_Active);
        if (GameObject* active = prop.m_ActiveProp.Get())
            active->SetActive(_Active);
    }
    if (Material* material = GetMaterial())
    {
        material->SetColour("_Color", _Active ? m_ActiveColor : m_InactiveColor);
        material->SetFloat("_TexLerp", _Active ? 1.f : 0.f);
    }
}

Sequence MetaPlanet::TextureChange()
{
    co_await Tween(m_ActivationDuration,
                   [this](float _T)
                   {
                       // Looked up anew at each step instead of being held across frames; a
                       // missing material just skips the step.
                       if (Material* material = GetMaterial())
                       {
                           material->SetFloat("_TexLerp", _T);
                           material->SetColour("_Color", glm::mix(m_InactiveColor, m_ActiveColor, _T));
                       }
                   });
}

Sequence MetaPlanet::PropsActivation()
{
    // Leaves before the division by the prop count, which would be zero here.
    if (m_Props.empty())
        co_return;
    // Spreads the starts evenly: 1.5 s and 3 props start them at about 0, 0.5 and 1 s. Each then
    // runs for m_PropActivationDuration on its own, so with 0.5 s the last one ends at about 1.5
    // s.
    const float step = m_ActivationDuration / float(m_Props.size());
    // The loop holds its place in m_Props across the waits, so the list must not be changed while
    // this sequence runs.
    for (const MetaProp& prop : m_Props)
    {
        StartSequence(PropActivation(prop));
        co_await WaitSeconds(step);
    }
}

// Takes the prop by value, so the coroutine keeps its own refs for as many frames as it runs.
Sequence MetaPlanet::PropActivation(MetaProp _Prop)
{
    GameObject* inactive = _Prop.m_InactiveProp.Get();
    GameObject* active = _Prop.m_ActiveProp.Get();
    // The scales found here count as full size for both animations, so they are read before the
    // loop changes them.
    const glm::vec3 inactiveScale = inactive ? inactive->GetLocalScale() : glm::vec3(1.f);
    const glm::vec3 activeScale = active ? active->GetLocalScale() : glm::vec3(1.f);
    if (inactive)
    {
        inactive->SetActive(true);
        inactive->SetLocalScale(inactiveScale);
    }
    if (active)
        active->SetActive(true);
    // The revived prop may overshoot with its curve, so neither scale is clamped.
    float t = 0.f;
    // The first pass runs before any wait, so the revived prop is resized in the same step that
    // shows it.
    while (t < 1.f)
    {
        // The floor keeps a duration of 0, which Validate allows, from dividing by zero.
        t += Time::Delta() / std::max(m_PropActivationDuration, 1e-6f);
        // Both refs are resolved again on every pass, because the objects may go away between
        // frames. At t = 0.5 the dead prop is at 1 - 0.99 * 0.5 = 0.505 of its size.
        if (inactive = _Prop.m_InactiveProp.Get(); inactive)
            inactive->SetLocalScale(inactiveScale * (1.f + (c_PropMinScale - 1.f) * t));
        // A curve value of 0 gives c_PropMinScale of the full size, 1 gives the full size, and
        // more than 1 overshoots it.
        if (active = _Prop.m_ActiveProp.Get(); active)
            active->SetLocalScale(
                activeScale * (c_PropMinScale + (1.f - c_PropMinScale) * m_PropActivationCurve.Evaluate(t)));
        co_await NextFrame();
    }
    if (GameObject* done = _Prop.m_InactiveProp.Get())
        done->SetActive(false);
}

void MetaPlanet::PlayPulse()
{
    // A repeated call is ignored while the handle is set. Pulse takes the current scale as its
    // resting size, so a second one started mid-swing would rest at the wrong size and compete
    // with the first.
    if (m_Pulse.IsNull())
        m_Pulse = StartSequence(Pulse());
}

Sequence MetaPlanet::Pulse()
{
    GameObject* self = GetGameObject();
    const glm::vec3 scale = self->GetLocalScale();
    // Each round starts from the same saved scale, so nothing accumulates. With the default curve
    // and factor the size goes from 1 to 1.1 at half time and back to 1.
    for (;;)
        co_await Tween(m_PulseDuration,
                       [&](float _T) {
                           self->SetLocalScale(
                               scale * Lerp(1.f, m_PulseScaleFactor, Clamp01(m_PulseCurve.Evaluate(_T))));
                       });
}
