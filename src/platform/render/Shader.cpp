/*
 * Keeps shader descriptions in a table by name and holds the GLSL text the standard ones are built
 * from. The table is created on first use with four entries, each a vertex body, a fragment body
 * and draw settings. Later registrations go through the same Add, which inserts or overwrites an
 * entry and raises one version counter. The two preludes stay apart from the bodies, so whoever
 * compiles a shader has to put them in front.
 */
#include "platform/render/Shader.h"

#include "platform/render/Renderer.h"

#include <map>
#include <memory>

namespace Engine
{
namespace
{
// GLSL ES wants #version at the very start, so the text begins right after the bracket. Fixed
// locations let one vertex layout fit each shader.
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

// The leading line break matters: FragmentPrelude() puts a #define right before this text, and the
// break ends it. With fog from 20 to 60, a point 30 away keeps (60 - 30) / 40 = 0.75 of its
// colour; a clearing can raise that but not lower it.
const char* const c_FragmentPrelude = R"(
precision highp float;
precision highp int;
uniform vec3 u_CameraPos;
uniform float u_Time;
uniform vec4 u_FogColour; // a = 1 while fog is on
uniform vec2 u_FogRange;  // start and end distance from the camera
uniform vec4 u_FogClearings[MAX_FOG_CLEARINGS]; // x, z, radius, soft edge
uniform int u_FogClearingCount;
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
    for (int i = 0; i < MAX_FOG_CLEARINGS; ++i)
    {
        if (i >= u_FogClearingCount)
            break;
        vec4 c = u_FogClearings[i];
        float r = distance(_WorldPos.xz, c.xy);
        visible = max(visible, 1.0 - smoothstep(c.z - c.w, c.z, r));
    }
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

// Emission is added after the light and before the fog, so a glow needs no light yet still fades
// with distance.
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

// Fog changes the colour alone; a fully fogged surface still blends with its own alpha.
const char* const c_TransparentFragment = R"(
void main()
{
    vec4 base = v_Colour * _Color * texture(_MainTex, v_Uv);
    o_Colour = vec4(ApplyFog(base.rgb, v_WorldPos), base.a);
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

// r is 0 at the centre, 1 at the middle of an edge and about 1.41 in a corner. Alpha is full up to
// 0.55, half at 0.775 and gone at 1, which makes the square a round dot.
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

// Blend, cull, depth and queue keep ShaderDesc's opaque defaults; the caller changes them
// afterwards.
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

    // A replacement is assigned into the existing object, so pointers handed out by Find stay
    // valid and see the new content.
    void Add(ShaderDesc _Shader)
    {
        auto it = shaders.find(_Shader.m_Name);
        if (it != shaders.end())
            *it->second = std::move(_Shader);
        else
        {
            // Copied first: arguments are evaluated in no fixed order, so the key could otherwise
            // be read after the move.
            std::string name = _Shader.m_Name;
            shaders.emplace(std::move(name), std::make_unique<ShaderDesc>(std::move(_Shader)));
        }
        ++version;
    }

    // Calls Add directly, since Register would enter GetLibrary() again while its static is still
    // being built.
    Library()
    {
        ShaderDesc lit = Surface("Lit", c_LitFragment);
        lit.m_Defaults.push_back(DefaultParam("_EmissionColor", ParamType::Colour, glm::vec4(0.f)));
        Add(std::move(lit));
        Add(Surface("Unlit", c_UnlitFragment));

        ShaderDesc transparent = Surface("Transparent", c_TransparentFragment);
        transparent.m_Blend = BlendMode::Alpha;
        transparent.m_Cull = CullMode::Off;
        // Without depth writes, a blended surface does not hide another one drawn behind it later.
        transparent.m_DepthWrite = false;
        transparent.m_Queue = 3000;
        Add(std::move(transparent));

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
    // Built on the first call, so REGISTER_SHADER works from static initialisers in whatever order
    // they run.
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
    // Static, so the returned pointer stays valid. The GLSL array size comes from the C++
    // constant, which keeps the two equal.
    static const std::string prelude = []
    {
        std::string text = "#version 300 es\n#define MAX_FOG_CLEARINGS ";
        text += std::to_string(FogSettings::c_MaxClearings);
        text += c_FragmentPrelude;
        return text;
    }();
    return prelude.c_str();
}
} // namespace ShaderLibrary

} // namespace Engine
