// Shaders by name: GLSL ES 3.00 sources (the same text runs on desktop GL ES and WebGL2) with their
// blend, cull and queue settings and the parameter defaults materials fall back to. The standard
// set is always there; a game adds its own by name before content names them:
//   REGISTER_SHADER(MakeGroundShader);   // in a .cpp: registers what MakeGroundShader() returns
//                                        // when the program starts
//
// Every vertex source is preceded by the shared prelude, which declares
//   in  vec3 a_Position; in vec3 a_Normal; in vec2 a_Uv; in vec4 a_Colour;
//   uniform mat4 u_Model, u_ViewProj; uniform mat3 u_NormalMatrix;
//   uniform vec3 u_CameraPos, u_CameraRight, u_CameraUp; uniform float u_Time;
// and every fragment source by one that declares `out vec4 o_Colour;`, the same camera and time
// uniforms, the light (u_LightDir: the way the light travels; u_LightColour; u_Ambient) and
//   vec3 ApplyFog(vec3 _Colour, vec3 _WorldPos)   // linear scene fog
//   vec3 Lighting(vec3 _Normal)                    // ambient + diffuse
// Parameters are uniforms named as in the material ("_Color", "_MainTex", ...). A sampler the
// material leaves unset reads white.
//
// Standard shaders:
//   "Lit"         vertex colour × _Color × _MainTex, diffuse light, + _EmissionColor, fog. Opaque.
//   "Unlit"       vertex colour × _Color × _MainTex, fog. Opaque.
//   "Transparent" as Unlit with alpha blending, both sides, no depth write (sorted back to front).
//   "Particle"    camera-facing soft dots built by ParticleSystem; alpha blended.
#pragma once

#include "platform/render/ShaderParams.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class BlendMode
{
    Opaque,
    Alpha,   // src × a + dst × (1 − a)
    Additive // src × a + dst
};

enum class CullMode
{
    Back,
    Off
};

struct ShaderDesc
{
    std::string m_Name;
    std::string m_Vertex;   // body after the vertex prelude
    std::string m_Fragment; // body after the fragment prelude
    BlendMode m_Blend = BlendMode::Opaque;
    CullMode m_Cull = CullMode::Back;
    bool m_DepthWrite = true;
    bool m_DepthTest = true;
    // Lower queues draw first; blended shaders draw after opaque ones, farthest first.
    int m_Queue = 2000;
    std::vector<MaterialParam> m_Defaults;

    bool IsBlended() const { return m_Blend != BlendMode::Opaque; }
};

namespace ShaderLibrary
{
// Adds or replaces a shader (a replaced one is compiled again on its next draw).
void Register(ShaderDesc _Shader);
// Null when no shader has that name.
const ShaderDesc* Find(std::string_view _Name);
// Bumped by every Register, so the renderer knows to rebuild programs.
uint64_t GetVersion();

const char* VertexPrelude();
const char* FragmentPrelude();
} // namespace ShaderLibrary

// A default entry for ShaderDesc::m_Defaults.
MaterialParam DefaultParam(std::string_view _Name, ParamType _Type, const glm::vec4& _Value);

} // namespace Engine

#define REGISTER_SHADER(Make)                                                                                \
    [[maybe_unused]] static const bool s_RegisteredShader_##Make =                                           \
        (::Engine::ShaderLibrary::Register(Make()), true)
