/*
 * Builds four shader descriptions and registers a maker function for each. Three of them come from
 * MakeGround and differ just in name and queue; they pair the vertex stage of "Lit" with a
 * fragment stage that blends two tints by distance to the bubbles. The fourth has both stages of
 * its own and draws a translucent dome cut off at a given height.
 */
#include "oxygen/GroundShader.h"

#include "platform/render/Shader.h"

#include <string>

namespace
{
// The soft edge lies inside the radius: with radius 5 and _EdgeWidth 0.6 the ground is fully
// revived up to 4.4, half at 4.7 and dead from 5 on. Distance is taken in x and z, so height plays
// no part, and overlapping bubbles take the larger value instead of adding up.
const char* const c_GroundFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Colour;
uniform vec4 _Color;
uniform vec4 _RevivedColor;
uniform float _EdgeWidth;
uniform int _BubbleCount;
uniform vec4 _BubblePos[MAX_BUBBLES];
uniform float _BubbleRad[MAX_BUBBLES];
void main()
{
    float revived = 0.0;
    for (int i = 0; i < MAX_BUBBLES; ++i)
    {
        if (i >= _BubbleCount)
            break;
        float d = distance(v_WorldPos.xz, _BubblePos[i].xz);
        revived = max(revived, 1.0 - smoothstep(_BubbleRad[i] - _EdgeWidth, _BubbleRad[i], d));
        // Deep inside one bubble the others can add nothing.
        if (revived >= 1.0)
            break;
    }
    vec3 tint = mix(_Color.rgb, _RevivedColor.rgb, revived);
    vec3 colour = v_Colour.rgb * tint * Lighting(v_Normal);
    o_Colour = vec4(ApplyFog(colour, v_WorldPos), 1.0);
}
)";

// The dome's local height over its radius decides what is open: a soft band lights the cut edge.
const char* const c_HoleVertex = R"(
out vec3 v_WorldPos;
out float v_Height;
void main()
{
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Height = a_Position.y;
    gl_Position = u_ViewProj * world;
}
)";

// The lit band narrows in local height as the radius grows: 0.6 / 3 = 0.2 for a radius of 3. With
// the default alpha of 0.18 the cut edge keeps 0.18 and the surface below the band 0.063.
const char* const c_HoleFragment = R"(
in vec3 v_WorldPos;
in float v_Height;
uniform vec4 _Color;
uniform float _YThreshold;
uniform float _Radius;
void main()
{
    if (v_Height > _YThreshold)
        discard;
    float edge = 1.0 - smoothstep(0.0, 0.6 / max(_Radius, 0.1), _YThreshold - v_Height);
    float a = _Color.a * (0.35 + 0.65 * edge);
    o_Colour = vec4(ApplyFog(_Color.rgb, v_WorldPos), a);
}
)";

Engine::ShaderDesc MakeGround(const char* _Name, int _Queue)
{
    using Engine::DefaultParam;
    using Engine::ParamType;
    Engine::ShaderDesc ground;
    ground.m_Name = _Name;
    // The fragment stage reads the varyings this vertex stage writes, and the result is
    // dereferenced at once, so "Lit" must be findable when this runs.
    ground.m_Vertex = Engine::ShaderLibrary::Find("Lit")->m_Vertex;
    // The define has to come before the source, whose uniform arrays are sized by it.
    ground.m_Fragment =
        "#define MAX_BUBBLES " + std::to_string(c_GroundBubbleCount) + "\n" + c_GroundFragment;
    ground.m_Queue = _Queue;
    ground.m_Defaults = {DefaultParam("_Color", ParamType::Colour, glm::vec4(1.f)),
                         DefaultParam("_RevivedColor", ParamType::Colour, {0.5f, 0.78f, 0.42f, 1.f}),
                         DefaultParam("_EdgeWidth", ParamType::Float, glm::vec4(0.6f)),
                         DefaultParam("_BubbleCount", ParamType::Int, glm::vec4(0.f))};
    return ground;
}

Engine::ShaderDesc MakeFlatGroundShader()
{
    return MakeGround("Ground", c_FlatGroundQueue);
}

Engine::ShaderDesc MakeGroundBaseShader()
{
    return MakeGround("GroundBase", c_GroundBaseQueue);
}

Engine::ShaderDesc MakeReliefGroundShader()
{
    return MakeGround("GroundRelief", 2000);
}

Engine::ShaderDesc MakeBubbleHoleShader()
{
    using Engine::DefaultParam;
    using Engine::ParamType;
    Engine::ShaderDesc hole;
    hole.m_Name = "BubbleHole";
    hole.m_Vertex = c_HoleVertex;
    hole.m_Fragment = c_HoleFragment;
    hole.m_Blend = Engine::BlendMode::Alpha;
    hole.m_Cull = Engine::CullMode::Off;
    // A translucent dome that wrote depth would hide what is drawn behind it later.
    hole.m_DepthWrite = false;
    hole.m_Queue = 3000;
    hole.m_Defaults = {DefaultParam("_Color", ParamType::Colour, {0.44f, 0.89f, 1.f, 0.18f}),
                       DefaultParam("_YThreshold", ParamType::Float, glm::vec4(0.1f)),
                       DefaultParam("_Radius", ParamType::Float, glm::vec4(1.f))};
    return hole;
}
} // namespace

REGISTER_SHADER(MakeFlatGroundShader);
REGISTER_SHADER(MakeGroundBaseShader);
REGISTER_SHADER(MakeReliefGroundShader);
REGISTER_SHADER(MakeBubbleHoleShader);
