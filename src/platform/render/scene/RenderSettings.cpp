/*
 * Turns the scene's authored fog and light into the RenderEnvironment the renderer draws with.
 * GetEnvironment looks the component up on each call, so a changed value takes effect in the next
 * environment built.
 */
#include "platform/render/scene/RenderSettings.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace Engine
{

REGISTER_COMPONENT(RenderSettings);

void RenderSettings::Reflect(Reflector& _R)
{
    _R.Field("m_Fog", m_Fog);
    _R.Field("m_FogColour", m_FogColour);
    _R.Field("m_FogStart", m_FogStart);
    _R.Field("m_FogEnd", m_FogEnd);
    _R.Field("m_Ambient", m_Ambient);
    _R.Field("m_LightDirection", m_LightDirection);
    _R.Field("m_LightColour", m_LightColour);
}

RenderSettings* RenderSettings::Get()
{
    return Scene::HasCurrent() ? Scene::Current().FindObjectOfType<RenderSettings>() : nullptr;
}

RenderEnvironment RenderSettings::GetEnvironment(const Scene& _Scene)
{
    RenderEnvironment environment;
    environment.m_Time = float(_Scene.GetClock().time);
    const RenderSettings* s = _Scene.FindObjectOfType<RenderSettings>();
    // A disabled component counts as absent: the defaults stand, with just the time filled in.
    if (!s || !s->IsEnabled())
        return environment;
    environment.m_Fog = {s->m_Fog, s->m_FogColour, s->m_FogStart, s->m_FogEnd};
    // The assignment above replaces the whole of m_Fog, so the clearings have to follow it. The
    // limit keeps copy_n inside m_Clearings.
    const size_t clearings = std::min(s->m_FogClearings.size(), size_t(FogSettings::c_MaxClearings));
    std::copy_n(s->m_FogClearings.begin(), clearings, environment.m_Fog.m_Clearings.begin());
    environment.m_Fog.m_ClearingCount = int(clearings);
    environment.m_Light = {s->m_LightDirection, s->m_LightColour, s->m_Ambient};
    return environment;
}

} // namespace Engine
