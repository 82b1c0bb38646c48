// RenderSettings: the scene's fog, ambient light and sun, authored once on a scene object. Without
// one, the defaults of RenderEnvironment apply.
//
//   {"type": "RenderSettings", "m_FogColour": "#b9a3a8", "m_FogStart": 18, "m_FogEnd": 45}
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace Engine
{

class RenderSettings : public Component
{
public:
    // Authored.
    bool m_Fog = true;
    glm::vec4 m_FogColour = FogSettings{}.m_Colour;
    float m_FogStart = FogSettings{}.m_Start;
    float m_FogEnd = FogSettings{}.m_End;
    glm::vec3 m_Ambient = LightSettings{}.m_Ambient;
    glm::vec3 m_LightDirection = LightSettings{}.m_Direction; // the way the light travels
    glm::vec3 m_LightColour = LightSettings{}.m_Colour;
    // Set at run time by whoever owns the clear places (FogSettings::m_Clearings); past
    // FogSettings::c_MaxClearings they are left out.
    std::vector<glm::vec4> m_FogClearings;

    void Reflect(Reflector& _R) override;

    // The active settings of the current scene, or null.
    static RenderSettings* Get();
    // What the renderer uses for a scene: its settings, or the defaults.
    static RenderEnvironment GetEnvironment(const Scene& _Scene);
};

} // namespace Engine
