// GlDevice: the GL side of the Renderer — programs built from the shader library, GPU copies of
// meshes and textures (kept by id, uploaded again when their version moves on, freed when unused
// for a while), render targets, and the execution of a sorted draw list. Private to the renderer.
#pragma once

#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/gl/GlApi.h"

#include <memory>
#include <span>

namespace Engine
{

class GlDevice
{
public:
    // Null (with the reason logged) when GL cannot be loaded.
    static std::unique_ptr<GlDevice> Create(GlProcLoader _Loader);
    ~GlDevice();

    void BeginFrame(const glm::ivec2& _DrawableSize);
    // _Order indexes _Items; _Shaders[i] is the shader of _Items[_Order[i]].
    void Draw(const RenderView& _View, std::span<const DrawItem> _Items, std::span<const uint32_t> _Order,
              std::span<const ShaderDesc* const> _Shaders, const RenderEnvironment& _Environment,
              RenderStats& _Stats);
    void EndFrame();
    void Finish();

private:
    struct Impl;
    explicit GlDevice(std::unique_ptr<Impl> _Impl);
    std::unique_ptr<Impl> m_Impl;
};

} // namespace Engine
