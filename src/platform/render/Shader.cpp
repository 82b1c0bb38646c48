#include "platform/render/Shader.h"

#include <map>
#include <memory>

namespace Engine
{
namespace
{
const char* const c_VertexPrelude = R"(#version 300 es
precision highp float;
precision highp int;
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Colour;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
uniform vec3 u_CameraPos;
uniform vec3 u_CameraRight;
uniform vec3 u_CameraUp;
uniform float u_Time;
)";

const char* const c_FragmentPrelude = R"(#version 300 es
precision highp float;
precision highp int;
uniform vec3 u_CameraPos;
uniform float u_Time;
uniform vec4 u_FogColour; // a = 1 while fog is on
uniform vec2 u_FogRange;  // start and end distance from the camera
uniform vec3 u_LightDir;  // the way the light travels
uniform vec3 u_LightColour;
uniform vec3 u_Ambient;
out vec4 o_Colour;

vec3 ApplyFog(vec3 _Colour, vec3 _WorldPos)
{
    if (u_FogColour.a <= 0.0)
        return _Colour;
    float d = distance(_WorldPos, u_CameraPos);
    float visible = clamp((u_FogRange.y - d) / max(u_FogRange.y - u_FogRange.x, 1e-4), 0.0, 1.0);
    return mix(u_FogColour.rgb, _Colour, visible);
}

vec3 Lighting(vec3 _Normal)
{
    return u_Ambient + u_LightColour * max(dot(normalize(_Normal), -u_LightDir), 0.0);
}
)";

// Shared by the surface shaders.
const char* const c_SurfaceVertex = R"(
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Colour;
void main()
{
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_Uv = a_Uv;
    v_Colour = a_Colour;
    gl_Position = u_ViewProj * world;
}
)";

const char* const c_SurfaceInputs = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Colour;
uniform vec4 _Color;
uniform sampler2D _MainTex;
)";

const char* const c_LitFragment = R"(
uniform vec4 _EmissionColor;
void main()
{
    vec4 base = v_Colour * _Color * texture(_MainTex, v_Uv);
    vec3 colour = base.rgb * Lighting(v_Normal) + _EmissionColor.rgb;
    o_Colour = vec4(ApplyFog(colour, v_WorldPos), 1.0);
}
)";

const char* const c_UnlitFragment = R"(
void main()
{
    vec4 base = v_Colour * _Color * texture(_MainTex, v_Uv);
    o_Colour = vec4(ApplyFog(base.rgb, v_WorldPos), 1.0);
}
)";

const char* const c_TransparentFragment = R"(
void main()
{
    vec4 base = v_Colour * _Color * texture(_MainTex, v_Uv);
    o_Colour = vec4(ApplyFog(base.rgb, v_WorldPos), base.a);
}
)";

// The oxygen disc lies on the ground whatever the height of its object: it is drawn at the height
// of _Center (plus _Lift, so it does not fight with the ground), after the opaque world, so what
// stands on the ground hides it.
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

// Particles arrive in world space: a_Position is the particle's centre, a_Normal.xy the corner's
// offset in the camera plane, a_Uv the corner in [0, 1].
const char* const c_ParticleVertex = R"(
out vec3 v_WorldPos;
out vec2 v_Uv;
out vec4 v_Colour;
void main()
{
    vec3 centre = (u_Model * vec4(a_Position, 1.0)).xyz;
    vec3 world = centre + u_CameraRight * a_Normal.x + u_CameraUp * a_Normal.y;
    v_WorldPos = world;
    v_Uv = a_Uv;
    v_Colour = a_Colour;
    gl_Position = u_ViewProj * vec4(world, 1.0);
}
)";

const char* const c_ParticleFragment = R"(
in vec3 v_WorldPos;
in vec2 v_Uv;
in vec4 v_Colour;
uniform vec4 _Color;
void main()
{
    float r = length(v_Uv * 2.0 - 1.0);
    float a = v_Colour.a * _Color.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.002)
        discard;
    o_Colour = vec4(ApplyFog(v_Colour.rgb * _Color.rgb, v_WorldPos), a);
}
)";

glm::vec4 Hex(uint32_t _Rgb, float _Alpha)
{
    return {float((_Rgb >> 16) & 0xff) / 255.f, float((_Rgb >> 8) & 0xff) / 255.f, float(_Rgb & 0xff) / 255.f,
            _Alpha};
}

ShaderDesc Surface(std::string _Name, const char* _Fragment)
{
    ShaderDesc s;
    s.m_Name = std::move(_Name);
    s.m_Vertex = c_SurfaceVertex;
    s.m_Fragment = std::string(c_SurfaceInputs) + _Fragment;
    s.m_Defaults = {DefaultParam("_Color", ParamType::Colour, glm::vec4(1.f))};
    return s;
}

struct Library
{
    std::map<std::string, std::unique_ptr<ShaderDesc>, std::less<>> shaders;
    uint64_t version = 1;

    void Add(ShaderDesc _Shader)
    {
        auto it = shaders.find(_Shader.m_Name);
        if (it != shaders.end())
            *it->second = std::move(_Shader);
        else
        {
            std::string name = _Shader.m_Name;
            shaders.emplace(std::move(name), std::make_unique<ShaderDesc>(std::move(_Shader)));
        }
        ++version;
    }

    Library()
    {
        ShaderDesc lit = Surface("Lit", c_LitFragment);
        lit.m_Defaults.push_back(DefaultParam("_EmissionColor", ParamType::Colour, glm::vec4(0.f)));
        Add(std::move(lit));
        Add(Surface("Unlit", c_UnlitFragment));

        ShaderDesc transparent = Surface("Transparent", c_TransparentFragment);
        transparent.m_Blend = BlendMode::Alpha;
        transparent.m_Cull = CullMode::Off;
        transparent.m_DepthWrite = false;
        transparent.m_Queue = 3000;
        Add(std::move(transparent));

        ShaderDesc disc;
        disc.m_Name = "Disc";
        disc.m_Vertex = c_DiscVertex;
        disc.m_Fragment = c_DiscFragment;
        disc.m_Blend = BlendMode::Alpha;
        disc.m_Cull = CullMode::Off;
        disc.m_DepthWrite = false;
        disc.m_Queue = 2500;
        disc.m_Defaults = {DefaultParam("_FillColor", ParamType::Colour, {1, 0, 0, 1}),
                           DefaultParam("_Radius", ParamType::Float, glm::vec4(1.f)),
                           DefaultParam("_Thickness", ParamType::Float, glm::vec4(0.2f)),
                           DefaultParam("_Lift", ParamType::Float, glm::vec4(0.02f)),
                           DefaultParam("_FillAlpha", ParamType::Float, glm::vec4(0.1f)),
                           DefaultParam("_RimColor", ParamType::Colour, Hex(0x6fe3ff, 0.85f)),
                           DefaultParam("_HazeColor", ParamType::Colour, Hex(0xd9f6ff, 0.25f))};
        Add(std::move(disc));

        ShaderDesc particle;
        particle.m_Name = "Particle";
        particle.m_Vertex = c_ParticleVertex;
        particle.m_Fragment = c_ParticleFragment;
        particle.m_Blend = BlendMode::Alpha;
        particle.m_Cull = CullMode::Off;
        particle.m_DepthWrite = false;
        particle.m_Queue = 3000;
        particle.m_Defaults = {DefaultParam("_Color", ParamType::Colour, glm::vec4(1.f))};
        Add(std::move(particle));
    }
};

Library& GetLibrary()
{
    static Library library;
    return library;
}
} // namespace

MaterialParam DefaultParam(std::string_view _Name, ParamType _Type, const glm::vec4& _Value)
{
    MaterialParam p;
    p.m_Id = ShaderParamId(_Name);
    p.m_Type = _Type;
    p.m_Value = _Value;
    return p;
}

namespace ShaderLibrary
{
void Register(ShaderDesc _Shader)
{
    GetLibrary().Add(std::move(_Shader));
}

const ShaderDesc* Find(std::string_view _Name)
{
    const Library& library = GetLibrary();
    auto it = library.shaders.find(_Name);
    return it != library.shaders.end() ? it->second.get() : nullptr;
}

uint64_t GetVersion()
{
    return GetLibrary().version;
}
const char* VertexPrelude()
{
    return c_VertexPrelude;
}
const char* FragmentPrelude()
{
    return c_FragmentPrelude;
}
} // namespace ShaderLibrary

} // namespace Engine
