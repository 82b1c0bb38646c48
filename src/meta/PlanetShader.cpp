// The "Planet" shader of the planet map's planets: Lit, its surface blending from the dead look
// (dust, _DeadColor shaded by the model's own brightness) to the model's own colours as _TexLerp
// goes from 0 to 1, tinted by _Color. Registered when the program starts.
#include "platform/render/Shader.h"

namespace
{
const char* const c_PlanetVertex = R"(
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec4 v_Colour;
void main()
{
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_Colour = a_Colour;
    gl_Position = u_ViewProj * world;
}
)";

const char* const c_PlanetFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Colour;
uniform vec4 _Color;
uniform vec4 _DeadColor;
uniform float _TexLerp;
void main()
{
    vec3 alive = v_Colour.rgb;
    float brightness = dot(alive, vec3(0.299, 0.587, 0.114));
    vec3 dead = _DeadColor.rgb * (0.5 + 0.7 * brightness);
    vec3 colour = mix(dead, alive, clamp(_TexLerp, 0.0, 1.0)) * _Color.rgb * Lighting(v_Normal);
    o_Colour = vec4(ApplyFog(colour, v_WorldPos), 1.0);
}
)";

Engine::ShaderDesc MakePlanetShader()
{
    using Engine::DefaultParam;
    using Engine::ParamType;
    Engine::ShaderDesc planet;
    planet.m_Name = "Planet";
    planet.m_Vertex = c_PlanetVertex;
    planet.m_Fragment = c_PlanetFragment;
    planet.m_Defaults = {DefaultParam("_Color", ParamType::Colour, glm::vec4(1.f)),
                         DefaultParam("_DeadColor", ParamType::Colour, {0.55f, 0.5f, 0.47f, 1.f}),
                         DefaultParam("_TexLerp", ParamType::Float, glm::vec4(0.f))};
    return planet;
}
} // namespace

REGISTER_SHADER(MakePlanetShader);
