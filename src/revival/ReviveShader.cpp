// The "Revive" shader of revivable models: Lit, but their colours come back from the ground up as
// _ColorCutoff grows from 0 (all dust, _DeadColor shaded by the model's own brightness) to 1 (the
// full colours up to the model height _CutoffHeight); _Glow lights the model with its own colours
// (lamps and panels on once repaired). Registered when the program starts.
#include "platform/render/Shader.h"

namespace
{
const char* const c_ReviveVertex = R"(
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec4 v_Colour;
out float v_Height;
void main()
{
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_Colour = a_Colour;
    v_Height = a_Position.y;
    gl_Position = u_ViewProj * world;
}
)";

const char* const c_ReviveFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Colour;
in float v_Height;
uniform vec4 _Color;
uniform vec4 _DeadColor;
uniform float _ColorCutoff;
uniform float _CutoffHeight;
uniform float _Glow;
void main()
{
    vec3 alive = v_Colour.rgb * _Color.rgb;
    // The dead look keeps the model's light and dark parts, in dust.
    float brightness = dot(alive, vec3(0.299, 0.587, 0.114));
    vec3 dead = _DeadColor.rgb * (0.55 + 0.6 * brightness);
    float revealed = _ColorCutoff >= 1.0 ? 1.0
                   : _ColorCutoff <= 0.0 ? 0.0 : step(v_Height, _ColorCutoff * _CutoffHeight);
    vec3 base = mix(dead, alive, revealed);
    vec3 colour = base * Lighting(v_Normal) + alive * _Glow * revealed;
    o_Colour = vec4(ApplyFog(colour, v_WorldPos), 1.0);
}
)";

Engine::ShaderDesc MakeReviveShader()
{
    using Engine::DefaultParam;
    using Engine::ParamType;
    Engine::ShaderDesc revive;
    revive.m_Name = "Revive";
    revive.m_Vertex = c_ReviveVertex;
    revive.m_Fragment = c_ReviveFragment;
    revive.m_Defaults = {DefaultParam("_Color", ParamType::Colour, glm::vec4(1.f)),
                         DefaultParam("_DeadColor", ParamType::Colour, {0.54f, 0.5f, 0.46f, 1.f}),
                         DefaultParam("_ColorCutoff", ParamType::Float, glm::vec4(0.f)),
                         DefaultParam("_CutoffHeight", ParamType::Float, glm::vec4(2.f)),
                         DefaultParam("_Glow", ParamType::Float, glm::vec4(0.f))};
    return revive;
}
} // namespace

REGISTER_SHADER(MakeReviveShader);
