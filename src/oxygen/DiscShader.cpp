// The "Disc" shader of the oxygen discs and fog discs, registered with the engine's shader library
// when the program starts, so materials in content can name it. Parameters: _FillColor (its red
// part draws the disc, its green part the fog disc), _Center, _Radius, _Thickness, _Lift,
// _FillAlpha, _RimColor and _HazeColor.
#include "oxygen/GroundShader.h"
#include "platform/render/Shader.h"

namespace
{
// A disc lies on the ground whatever the height of its object: it is drawn at the height of
// _Center (plus _Lift). It draws right after the flat ground without a depth test, so
// the ground's plates, which stand a little above 0, cannot hide it but in the cracks; everything
// standing on the ground draws later and covers it.
const char* const c_DiscVertex = R"(
uniform vec4 _Center;
uniform float _Lift;
out vec3 v_WorldPos;
void main()
{
    vec4 world = u_Model * vec4(a_Position, 1.0);
    world.y = _Center.y + _Lift;
    v_WorldPos = world.xyz;
    gl_Position = u_ViewProj * world;
}
)";

// _FillColor picks the look: its red part draws the disc itself (a soft rim _Thickness wide
// centred on _Radius, over a faint fill), its green part the fog disc beneath (a wide soft haze
// just inside its edge). Both fade to nothing outside _Radius + _Thickness / 2.
const char* const c_DiscFragment = R"(
in vec3 v_WorldPos;
uniform vec4 _FillColor;
uniform vec4 _Center;
uniform float _Radius;
uniform float _Thickness;
uniform vec4 _RimColor;
uniform vec4 _HazeColor;
uniform float _FillAlpha;
void main()
{
    float d = distance(v_WorldPos.xz, _Center.xz);
    float halfWidth = max(_Thickness * 0.5, 1e-3);
    float rim = 1.0 - smoothstep(0.0, halfWidth, abs(d - _Radius));
    float inside = 1.0 - smoothstep(_Radius - halfWidth, _Radius + halfWidth, d);
    float discAlpha = max(rim * _RimColor.a, inside * _FillAlpha);
    float haze = (1.0 - smoothstep(0.0, 2.0 * halfWidth, abs(d - (_Radius - halfWidth)))) * inside;
    float hazeAlpha = haze * _HazeColor.a;
    float a = clamp(_FillColor.r * discAlpha + _FillColor.g * hazeAlpha, 0.0, 1.0);
    vec3 colour = (_FillColor.r * discAlpha * _RimColor.rgb + _FillColor.g * hazeAlpha * _HazeColor.rgb) /
                  max(_FillColor.r * discAlpha + _FillColor.g * hazeAlpha, 1e-4);
    if (a <= 0.002)
        discard;
    o_Colour = vec4(ApplyFog(colour, v_WorldPos), a);
}
)";

glm::vec4 Hex(uint32_t _Rgb, float _Alpha)
{
    return {float((_Rgb >> 16) & 0xff) / 255.f, float((_Rgb >> 8) & 0xff) / 255.f, float(_Rgb & 0xff) / 255.f,
            _Alpha};
}

Engine::ShaderDesc MakeDiscShader()
{
    using Engine::DefaultParam;
    using Engine::ParamType;
    Engine::ShaderDesc disc;
    disc.m_Name = "Disc";
    disc.m_Vertex = c_DiscVertex;
    disc.m_Fragment = c_DiscFragment;
    disc.m_Blend = Engine::BlendMode::Alpha;
    disc.m_Cull = Engine::CullMode::Off;
    disc.m_DepthWrite = false;
    disc.m_DepthTest = false;
    disc.m_Queue = c_DiscQueue;
    disc.m_Defaults = {DefaultParam("_FillColor", ParamType::Colour, {1, 0, 0, 1}),
                       DefaultParam("_Radius", ParamType::Float, glm::vec4(1.f)),
                       DefaultParam("_Thickness", ParamType::Float, glm::vec4(0.2f)),
                       DefaultParam("_Lift", ParamType::Float, glm::vec4(0.02f)),
                       DefaultParam("_FillAlpha", ParamType::Float, glm::vec4(0.1f)),
                       DefaultParam("_RimColor", ParamType::Colour, Hex(0x6fe3ff, 0.85f)),
                       DefaultParam("_HazeColor", ParamType::Colour, Hex(0xd9f6ff, 0.25f))};
    return disc;
}
} // namespace

REGISTER_SHADER(MakeDiscShader);
