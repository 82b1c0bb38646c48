// RAII wrappers of GL objects (one class template for every kind: buffers, vertex arrays, textures,
// framebuffers, renderbuffers, shaders, programs; fences apart) and scoped GL state. Private to the
// renderer.
#pragma once

#include "platform/render/gl/GlApi.h"

#include <string>
#include <utility>

namespace Engine
{

enum class GlObjectKind
{
    Buffer,
    VertexArray,
    Texture,
    Framebuffer,
    Renderbuffer,
    Shader,
    Program
};

template <GlObjectKind K> class GlObject
{
public:
    GlObject() = default;
    // Takes ownership of an existing name (shaders and programs are made this way).
    GlObject(const GlApi& _Gl, Gl::Uint _Id) : m_Gl(&_Gl), m_Id(_Id) {}
    // A new object of a kind GL generates (buffers, vertex arrays, textures, framebuffers,
    // renderbuffers).
    static GlObject Generate(const GlApi& _Gl);

    ~GlObject() { Reset(); }
    GlObject(GlObject&& _Other) noexcept : m_Gl(_Other.m_Gl), m_Id(std::exchange(_Other.m_Id, 0u)) {}
    GlObject& operator=(GlObject&& _Other) noexcept
    {
        if (this != &_Other)
        {
            Reset();
            m_Gl = _Other.m_Gl;
            m_Id = std::exchange(_Other.m_Id, 0u);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    Gl::Uint Get() const { return m_Id; }
    explicit operator bool() const { return m_Id != 0; }
    void Reset();

private:
    const GlApi* m_Gl = nullptr;
    Gl::Uint m_Id = 0;
};

using GlBuffer = GlObject<GlObjectKind::Buffer>;
using GlVertexArray = GlObject<GlObjectKind::VertexArray>;
using GlTexture = GlObject<GlObjectKind::Texture>;
using GlFramebuffer = GlObject<GlObjectKind::Framebuffer>;
using GlRenderbuffer = GlObject<GlObjectKind::Renderbuffer>;
using GlShader = GlObject<GlObjectKind::Shader>;
using GlProgram = GlObject<GlObjectKind::Program>;

// A fence after the commands sent so far: it is passed once the GPU has carried them out.
class GlFence
{
public:
    GlFence() = default;
    static GlFence Insert(const GlApi& _Gl);

    ~GlFence() { Reset(); }
    GlFence(GlFence&& _Other) noexcept : m_Gl(_Other.m_Gl), m_Sync(std::exchange(_Other.m_Sync, nullptr)) {}
    GlFence& operator=(GlFence&& _Other) noexcept
    {
        if (this != &_Other)
        {
            Reset();
            m_Gl = _Other.m_Gl;
            m_Sync = std::exchange(_Other.m_Sync, nullptr);
        }
        return *this;
    }
    GlFence(const GlFence&) = delete;
    GlFence& operator=(const GlFence&) = delete;

    // Flushes and waits at most _TimeoutNs (0 only asks); the result of glClientWaitSync, and
    // GL_ALREADY_SIGNALED for an empty fence.
    Gl::Enum Wait(Gl::Uint64 _TimeoutNs) const;
    void Reset();

private:
    const GlApi* m_Gl = nullptr;
    Gl::Sync m_Sync = nullptr;
};

// Compiles and links a program; on a failure logs "_What (stage) does not compile/link: ..." and
// returns an empty program.
GlProgram BuildProgram(const GlApi& _Gl, const std::string& _Vertex, const std::string& _Fragment,
                       const std::string& _What);

// Binds a framebuffer (0 = the window) and puts back the one bound before.
class ScopedFramebuffer
{
public:
    ScopedFramebuffer(const GlApi& _Gl, Gl::Uint _Framebuffer);
    ~ScopedFramebuffer();
    ScopedFramebuffer(const ScopedFramebuffer&) = delete;
    ScopedFramebuffer& operator=(const ScopedFramebuffer&) = delete;

private:
    const GlApi& m_Gl;
    Gl::Int m_Previous = 0;
};

// The fixed-function state a draw needs. Apply skips what is already set; the destructor of
// ScopedRenderState puts GL back to the defaults (depth test and writes on, no blending, back
// faces culled) so code that draws after the renderer starts from a known state.
struct RenderState
{
    int m_Blend = 0; // 0 opaque, 1 alpha, 2 additive
    bool m_Cull = true;
    bool m_DepthTest = true;
    bool m_DepthWrite = true;

    friend bool operator==(const RenderState&, const RenderState&) = default;
};

class ScopedRenderState
{
public:
    explicit ScopedRenderState(const GlApi& _Gl);
    ~ScopedRenderState();
    ScopedRenderState(const ScopedRenderState&) = delete;
    ScopedRenderState& operator=(const ScopedRenderState&) = delete;

    void Apply(const RenderState& _State);

private:
    void Set(const RenderState& _State, bool _Force);

    const GlApi& m_Gl;
    RenderState m_Current;
};

} // namespace Engine
