// Renderer: draws lists of items (mesh, material, world matrix, layer) through a camera with the
// scene's fog and light. With a GL context (desktop, web) it owns every GPU object it made from
// meshes, textures and shaders, uploading them on first use and again when they change. Without
// one (headless) it runs the same culling and sorting and touches no GL at all.
//
// A frame: BeginFrame(drawable size) → Draw(...) once per camera → EndFrame() → the window swaps.
// EndFrame returns once the GPU has finished the frame before: one frame is in flight at most, also
// where the swap does not wait for the display.
#pragma once

#include "platform/render/CameraView.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/gl/GlApi.h"

#include <array>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace Engine
{

struct FogSettings
{
    static constexpr int c_MaxClearings = 16;

    bool m_Enabled = true;
    glm::vec4 m_Colour{0.725f, 0.639f, 0.659f, 1.f}; // dusty mauve haze
    float m_Start = 20.f;                            // distance from the camera where fog begins
    float m_End = 60.f;                              // distance where it hides everything
    // Round holes in the fog over the ground plane, whatever the distance: x and z of the centre,
    // the radius, and the width of the soft edge just inside it. Only the first m_ClearingCount count.
    std::array<glm::vec4, c_MaxClearings> m_Clearings{};
    int m_ClearingCount = 0;
};

struct LightSettings
{
    glm::vec3 m_Direction{-0.35f, -0.85f, 0.4f}; // the way the light travels (normalised on use)
    glm::vec3 m_Colour{0.75f, 0.72f, 0.68f};
    glm::vec3 m_Ambient{0.45f, 0.45f, 0.5f};
};

struct RenderEnvironment
{
    FogSettings m_Fog;
    LightSettings m_Light;
    float m_Time = 0.f; // seconds, for animated shaders
};

// One thing to draw. The pointers are only read during the Draw call.
struct DrawItem
{
    const Mesh* m_Mesh = nullptr;
    const Material* m_Material = nullptr;
    glm::mat4 m_World{1.f};
    int m_SubMesh = 0;
    int m_Layer = 0; // drawn when the camera's culling mask has this layer's bit
};

enum class ClearMode
{
    ColourAndDepth,
    DepthOnly,
    None
};

struct RenderView
{
    CameraView m_Camera; // m_ScreenSize is replaced by the viewport's size in pixels
    uint32_t m_CullingMask = ~0u;
    ClearMode m_Clear = ClearMode::ColourAndDepth;
    glm::vec4 m_ClearColour{0.725f, 0.639f, 0.659f, 1.f};
    glm::vec4 m_Viewport{0.f, 0.f, 1.f, 1.f}; // x, y, width, height as fractions of the target
    std::shared_ptr<Texture> m_Target;        // a render target, or null for the window
};

struct RenderStats
{
    int m_Items = 0;     // handed to Draw
    int m_Culled = 0;    // outside the mask or the view, or not drawable
    int m_DrawCalls = 0; // items drawn (also counted without GL)
    int m_Triangles = 0;
    int m_Uploads = 0; // meshes and textures sent to the GPU
};

class GlDevice;
struct ShaderDesc;

class Renderer
{
public:
    // Headless: no GL.
    Renderer();
    // Loads GL through _Loader (the current context's); on failure it logs and stays headless.
    explicit Renderer(GlProcLoader _Loader);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool HasGpu() const { return m_Device != nullptr; }

    void BeginFrame(const glm::ivec2& _DrawableSize);
    void Draw(const RenderView& _View, std::span<const DrawItem> _Items,
              const RenderEnvironment& _Environment);
    // Waits for the frame before; frees GPU copies of meshes and textures not drawn for a while.
    void EndFrame();
    // Returns once the GPU has carried out everything drawn so far (benchmarks time finished frames).
    void Finish();

    // Sums over the Draw calls since BeginFrame.
    const RenderStats& GetFrameStats() const { return m_Stats; }
    // The order of the last Draw: indices into its items, as drawn (culled ones left out).
    const std::vector<uint32_t>& GetLastDrawOrder() const { return m_Order; }
    const glm::ivec2& GetDrawableSize() const { return m_DrawableSize; }

private:
    struct Candidate
    {
        uint32_t m_Index;
        const ShaderDesc* m_Shader;
        float m_Depth; // along the camera's forward axis
    };

    // Culls and sorts into m_Order / m_Shaders; returns the view with its viewport size.
    CameraView Prepare(const RenderView& _View, std::span<const DrawItem> _Items);
    bool IsDrawable(const DrawItem& _Item, const ShaderDesc*& _Shader);

    std::unique_ptr<GlDevice> m_Device;
    glm::ivec2 m_DrawableSize{0};
    RenderStats m_Stats;
    std::vector<Candidate> m_Candidates;
    std::vector<uint32_t> m_Order;
    std::vector<const ShaderDesc*> m_Shaders;
    // Problems already logged, so a broken item is reported once, not every frame.
    std::unordered_set<uint64_t> m_ReportedMeshes;
    std::set<std::string, std::less<>> m_ReportedShaders;
};

} // namespace Engine
