#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include "platform/ui/gl/UIGpu.h"

#include "platform/core/Log.h"
#include "platform/render/gl/GlObjects.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/UI.h"

#include <glm/gtc/type_ptr.hpp>

#include <cassert>
#include <cstddef>
#include <memory>
#include <string>

namespace Engine::UI
{

namespace
{
constexpr const char* c_VertexSource = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Colour;
layout(location = 3) in vec4 a_Params;
layout(location = 4) in vec4 a_Outline;
uniform mat4 u_ViewProj;
out vec2 v_Uv;
out vec4 v_Colour;
out vec4 v_Outline;
flat out vec4 v_Params;
void main()
{
    v_Uv = a_Uv;
    v_Colour = a_Colour;
    v_Outline = a_Outline;
    v_Params = a_Params;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

// Coverage texels are the alpha. Distance texels are 0.5 on the outline: the face is what lies
// inside it (pushed out by the dilation), the outline a band outside it, both smoothed over about
// one screen pixel whatever the scale.
constexpr const char* c_FragmentSource = R"(#version 300 es
precision highp float;
uniform sampler2D u_Atlas;
in vec2 v_Uv;
in vec4 v_Colour;
in vec4 v_Outline;
flat in vec4 v_Params;
out vec4 o_Colour;
void main()
{
    float t = texture(u_Atlas, v_Uv).r;
    if (v_Params.x < 0.5)
    {
        o_Colour = vec4(v_Colour.rgb, v_Colour.a * t);
        return;
    }
    float w = max(fwidth(t) * 0.5, 0.004);
    float edge = 0.5 - v_Params.z;
    float face = smoothstep(edge - w, edge + w, t);
    float outer = smoothstep(edge - v_Params.y - w, edge - v_Params.y + w, t);
    vec4 colour = mix(v_Outline, v_Colour, face);
    o_Colour = vec4(colour.rgb, colour.a * outer);
}
)";

struct Gpu
{
    GlApi gl;
    GlProgram program;
    GlVertexArray vao;
    GlBuffer vertices;
    GlBuffer indices;
    GlTexture atlas;
    uint64_t atlasVersion = 0;
    Gl::Int viewProj = -1;
    bool ready = false;

    bool Build()
    {
        program = BuildProgram(gl, c_VertexSource, c_FragmentSource, "[UI] the UI shader");
        if (!program)
            return false;
        viewProj = gl.GetUniformLocation(program.Get(), "u_ViewProj");
        gl.UseProgram(program.Get());
        gl.Uniform1i(gl.GetUniformLocation(program.Get(), "u_Atlas"), 0);
        gl.UseProgram(0);

        vao = GlVertexArray::Generate(gl);
        vertices = GlBuffer::Generate(gl);
        indices = GlBuffer::Generate(gl);
        atlas = GlTexture::Generate(gl);
        gl.BindVertexArray(vao.Get());
        gl.BindBuffer(GL_ARRAY_BUFFER, vertices.Get());
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.Get());
        const auto attribute =
            [&](Gl::Uint _Location, Gl::Int _Count, Gl::Enum _Type, bool _Normalised, size_t _Offset)
        {
            gl.EnableVertexAttribArray(_Location);
            gl.VertexAttribPointer(_Location, _Count, _Type, _Normalised ? GL_TRUE : GL_FALSE,
                                   sizeof(UIVertex), reinterpret_cast<const void*>(_Offset));
        };
        attribute(0, 3, GL_FLOAT, false, offsetof(UIVertex, m_Position));
        attribute(1, 2, GL_FLOAT, false, offsetof(UIVertex, m_Uv));
        attribute(2, 4, GL_UNSIGNED_BYTE, true, offsetof(UIVertex, m_Colour));
        attribute(3, 4, GL_UNSIGNED_BYTE, true, offsetof(UIVertex, m_Params));
        attribute(4, 4, GL_UNSIGNED_BYTE, true, offsetof(UIVertex, m_Outline));
        gl.BindVertexArray(0);

        gl.BindTexture(GL_TEXTURE_2D, atlas.Get());
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        return true;
    }

    void UploadAtlas()
    {
        const Atlas& source = Atlas::Get();
        if (source.GetVersion() == atlasVersion)
            return;
        atlasVersion = source.GetVersion();
        gl.BindTexture(GL_TEXTURE_2D, atlas.Get());
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, Atlas::c_Size, Atlas::c_Size, 0, GL_RED, GL_UNSIGNED_BYTE,
                      source.GetPixels().data());
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
};

Gpu* s_Gpu = nullptr;
} // namespace

GpuScope::GpuScope(GlProcLoader _Loader)
{
    assert(!s_Gpu && "only one UI::GpuScope at a time");
    auto gpu = std::make_unique<Gpu>();
    const char* missing = nullptr;
    if (!gpu->gl.Load(_Loader, &missing))
        Log::Error(std::string("[UI] GL cannot be loaded (") + (missing ? missing : "?") +
                   "); the UI is not drawn");
    else
        gpu->ready = gpu->Build();
    s_Gpu = gpu.release();
}

GpuScope::~GpuScope()
{
    delete s_Gpu;
    s_Gpu = nullptr;
}

bool GpuScope::IsReady() const
{
    return s_Gpu && s_Gpu->ready;
}

namespace detail
{

bool HasGpu()
{
    return s_Gpu && s_Gpu->ready;
}

int DrawMesh(const UIMesh& _Mesh, size_t _WorldIndices, const glm::mat4& _WorldViewProj,
             const glm::mat4& _ScreenProjection, const glm::ivec2& _DrawableSize)
{
    if (!HasGpu() || _Mesh.GetIndexCount() == 0)
        return 0;
    Gpu& gpu = *s_Gpu;
    const GlApi& gl = gpu.gl;
    gpu.UploadAtlas();
    gl.Viewport(0, 0, _DrawableSize.x, _DrawableSize.y);
    gl.BindVertexArray(gpu.vao.Get());
    gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
    gl.BufferData(GL_ARRAY_BUFFER, Gl::Sizeiptr(_Mesh.GetVertices().size() * sizeof(UIVertex)),
                  _Mesh.GetVertices().data(), GL_STREAM_DRAW);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, Gl::Sizeiptr(_Mesh.GetIndexCount() * sizeof(uint32_t)),
                  _Mesh.GetIndices().data(), GL_STREAM_DRAW);
    gl.UseProgram(gpu.program.Get());
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, gpu.atlas.Get());

    int calls = 0;
    {
        ScopedRenderState state(gl);
        const auto draw = [&](size_t _First, size_t _Count, const glm::mat4& _Matrix, bool _DepthTest)
        {
            if (_Count == 0)
                return;
            state.Apply(RenderState{1, false, _DepthTest, false});
            gl.UniformMatrix4fv(gpu.viewProj, 1, GL_FALSE, glm::value_ptr(_Matrix));
            gl.DrawElements(GL_TRIANGLES, Gl::Sizei(_Count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(_First * sizeof(uint32_t)));
            ++calls;
        };
        draw(0, _WorldIndices, _WorldViewProj, true);
        draw(_WorldIndices, _Mesh.GetIndexCount() - _WorldIndices, _ScreenProjection, false);
    }
    gl.BindVertexArray(0);
    gl.UseProgram(0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    return calls;
}

} // namespace detail
} // namespace Engine::UI
