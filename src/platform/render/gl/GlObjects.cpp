// Creates and frees GL objects, puts back the framebuffer binding after temporary changes, tracks
// render state and builds programs from source. Owners keep the function table by pointer or
// reference, so it must outlive them. Id 0, or a null sync, means that nothing is owned, and
// freeing that does nothing. BuildProgram returns such an empty object on failure, after logging
// the reason.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include "platform/render/gl/GlObjects.h"

#include "platform/core/Log.h"

namespace Engine
{

// K is known at compile time, so only the matching GL call is compiled. The assertion depends on K
// and so fires only if this is instantiated for a shader or program.
template <GlObjectKind K> GlObject<K> GlObject<K>::Generate(const GlApi& _Gl)
{
    Gl::Uint id = 0;
    if constexpr (K == GlObjectKind::Buffer)
        _Gl.GenBuffers(1, &id);
    else if constexpr (K == GlObjectKind::VertexArray)
        _Gl.GenVertexArrays(1, &id);
    else if constexpr (K == GlObjectKind::Texture)
        _Gl.GenTextures(1, &id);
    else if constexpr (K == GlObjectKind::Framebuffer)
        _Gl.GenFramebuffers(1, &id);
    else if constexpr (K == GlObjectKind::Renderbuffer)
        _Gl.GenRenderbuffers(1, &id);
    else
        static_assert(K == GlObjectKind::Renderbuffer, "shaders and programs are created, not generated");
    return GlObject(_Gl, id);
}

template <GlObjectKind K> void GlObject<K>::Reset()
{
    if (!m_Id)
        return;
    if constexpr (K == GlObjectKind::Buffer)
        m_Gl->DeleteBuffers(1, &m_Id);
    else if constexpr (K == GlObjectKind::VertexArray)
        m_Gl->DeleteVertexArrays(1, &m_Id);
    else if constexpr (K == GlObjectKind::Texture)
        m_Gl->DeleteTextures(1, &m_Id);
    else if constexpr (K == GlObjectKind::Framebuffer)
        m_Gl->DeleteFramebuffers(1, &m_Id);
    else if constexpr (K == GlObjectKind::Renderbuffer)
        m_Gl->DeleteRenderbuffers(1, &m_Id);
    else if constexpr (K == GlObjectKind::Shader)
        m_Gl->DeleteShader(m_Id);
    else
        m_Gl->DeleteProgram(m_Id);
    // Marks the object as empty, so a second Reset does not delete an id that GL may have given
    // out again.
    m_Id = 0;
}

// The template bodies are visible only here, so each kind used elsewhere must be instantiated in
// this list or linking fails.
template class GlObject<GlObjectKind::Buffer>;
template class GlObject<GlObjectKind::VertexArray>;
template class GlObject<GlObjectKind::Texture>;
template class GlObject<GlObjectKind::Framebuffer>;
template class GlObject<GlObjectKind::Renderbuffer>;
// Shaders and programs are created by GL calls of their own, never generated.
template void GlObject<GlObjectKind::Shader>::Reset();
template void GlObject<GlObjectKind::Program>::Reset();

// Places a marker in the command stream that is signalled once the GPU has finished everything
// before it.
GlFence GlFence::Insert(const GlApi& _Gl)
{
    GlFence fence;
    fence.m_Gl = &_Gl;
    fence.m_Sync = _Gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return fence;
}

Gl::Enum GlFence::Wait(Gl::Uint64 _TimeoutNs) const
{
    // An empty fence counts as passed, so the first frame, with none before it, does not wait.
    if (!m_Sync)
        return GL_ALREADY_SIGNALED;
#ifdef __EMSCRIPTEN__
    // Here the 64-bit time is passed as its low and high 32-bit halves.
    return m_Gl->ClientWaitSync(m_Sync, GL_SYNC_FLUSH_COMMANDS_BIT, Gl::Uint(_TimeoutNs),
                                Gl::Uint(_TimeoutNs >> 32));
#else
    // The flush bit submits pending commands; without it the fence might never reach the GPU and
    // the wait would run to its timeout.
    return m_Gl->ClientWaitSync(m_Sync, GL_SYNC_FLUSH_COMMANDS_BIT, _TimeoutNs);
#endif
}

void GlFence::Reset()
{
    if (m_Sync)
        m_Gl->DeleteSync(std::exchange(m_Sync, nullptr));
}

ScopedFramebuffer::ScopedFramebuffer(const GlApi& _Gl, Gl::Uint _Framebuffer) : m_Gl(_Gl)
{
    // The old binding must be read before the new one replaces it. Nested scopes then unwind in
    // reverse order.
    m_Gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &m_Previous);
    m_Gl.BindFramebuffer(GL_FRAMEBUFFER, _Framebuffer);
}

ScopedFramebuffer::~ScopedFramebuffer()
{
    m_Gl.BindFramebuffer(GL_FRAMEBUFFER, Gl::Uint(m_Previous));
}

ScopedRenderState::ScopedRenderState(const GlApi& _Gl) : m_Gl(_Gl)
{
    m_Gl.FrontFace(GL_CW); // the engine's front faces turn clockwise on screen
    m_Gl.CullFace(GL_BACK);
    m_Gl.DepthFunc(GL_LEQUAL);
    // Forced, because m_Current does not yet describe what GL really has set.
    Set(RenderState{}, true);
}

// Returns to the default RenderState, not to what was set before. Face order, cull side and depth
// function stay as the constructor set them.
ScopedRenderState::~ScopedRenderState()
{
    Set(RenderState{}, true);
}

void ScopedRenderState::Apply(const RenderState& _State)
{
    Set(_State, false);
}

// Sends only what differs from m_Current, or everything when forced. This holds only while nobody
// else changes these settings during the scope.
void ScopedRenderState::Set(const RenderState& _State, bool _Force)
{
    auto toggle = [&](Gl::Enum _Cap, bool _On) { _On ? m_Gl.Enable(_Cap) : m_Gl.Disable(_Cap); };
    if (_Force || _State.m_Blend != m_Current.m_Blend)
    {
        toggle(GL_BLEND, _State.m_Blend != 0);
        // With blending off the blend function does not matter and is left alone.
        if (_State.m_Blend == 1)
            m_Gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        else if (_State.m_Blend == 2)
            m_Gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    if (_Force || _State.m_Cull != m_Current.m_Cull)
        toggle(GL_CULL_FACE, _State.m_Cull);
    if (_Force || _State.m_DepthTest != m_Current.m_DepthTest)
        toggle(GL_DEPTH_TEST, _State.m_DepthTest);
    if (_Force || _State.m_DepthWrite != m_Current.m_DepthWrite)
        m_Gl.DepthMask(_State.m_DepthWrite ? GL_TRUE : GL_FALSE);
    m_Current = _State;
}

namespace
{
// Compiles one stage and returns an empty object on failure. _What names the shader in the log.
GlShader CompileStage(const GlApi& _Gl, Gl::Enum _Stage, const std::string& _Source, const std::string& _What)
{
    GlShader shader(_Gl, _Gl.CreateShader(_Stage));
    const char* text = _Source.c_str();
    // With no lengths given, GL reads the text up to its terminating zero.
    _Gl.ShaderSource(shader.Get(), 1, &text, nullptr);
    _Gl.CompileShader(shader.Get());
    Gl::Int ok = 0;
    _Gl.GetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        _Gl.GetShaderInfoLog(shader.Get(), sizeof(log) - 1, nullptr, log);
        Log::Error(_What + " (" + (_Stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + log);
        return {};
    }
    return shader;
}
} // namespace

GlProgram BuildProgram(const GlApi& _Gl, const std::string& _Vertex, const std::string& _Fragment,
                       const std::string& _What)
{
    // Both stages are compiled before either is checked, so errors in both are logged in one go.
    GlShader vs = CompileStage(_Gl, GL_VERTEX_SHADER, _Vertex, _What);
    GlShader fs = CompileStage(_Gl, GL_FRAGMENT_SHADER, _Fragment, _What);
    if (!vs || !fs)
        return {};
    GlProgram program(_Gl, _Gl.CreateProgram());
    // GL keeps an attached shader alive until its program lets go of it, so vs and fs may be
    // released when this function returns.
    _Gl.AttachShader(program.Get(), vs.Get());
    _Gl.AttachShader(program.Get(), fs.Get());
    _Gl.LinkProgram(program.Get());
    Gl::Int ok = 0;
    _Gl.GetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        _Gl.GetProgramInfoLog(program.Get(), sizeof(log) - 1, nullptr, log);
        Log::Error(_What + " does not link: " + log);
        return {};
    }
    return program;
}

} // namespace Engine
