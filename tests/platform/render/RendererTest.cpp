// The renderer without GL (headless): the same culling, ordering and reporting as on screen.
#include "platform/render/Renderer.h"
#include "platform/core/Log.h"
#include "platform/render/Primitives.h"
#include "platform/render/Shader.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace Engine
{
namespace
{
// The default-constructed renderer has no GPU but still sorts, culls and counts. The constructor
// opens a frame, so a test can call Draw at once and then read the order and the statistics.
class HeadlessRenderer : public ::testing::Test
{
protected:
    HeadlessRenderer()
    {
        ShaderDesc overlay;
        overlay.m_Name = "Test/Overlay";
        overlay.m_Blend = BlendMode::Alpha;
        // The overlay blends like glass, but this queue places it after the opaque items and
        // before the glass, whatever their distances.
        overlay.m_Queue = 2500;
        ShaderLibrary::Register(overlay);
        m_View.m_Camera.m_Position = {0, 0, -10};
        m_Renderer.BeginFrame({540, 960});
    }

    DrawItem Item(const Material& _Material, const glm::vec3& _Position, int _Layer = 0)
    {
        DrawItem item;
        // The item holds plain pointers to the fixture's box and to the caller's material, so both
        // must outlive the Draw call.
        item.m_Mesh = &m_Box;
        item.m_Material = &_Material;
        item.m_World = glm::translate(glm::mat4(1.f), _Position);
        item.m_Layer = _Layer;
        return item;
    }

    Renderer m_Renderer;
    RenderView m_View;
    RenderEnvironment m_Environment;
    Mesh m_Box = MakeBox(glm::vec3(1.f), glm::vec4(1.f));
    Material m_Lit{"Lit"}, m_Glass{"Transparent"}, m_Overlay{"Test/Overlay"};
};

TEST_F(HeadlessRenderer, OpaqueNearToFarThenByQueueThenBlendedFarToNear)
{
    std::vector<DrawItem> items{Item(m_Glass, {0, 0, 2}),   Item(m_Lit, {0, 0, 5}), Item(m_Glass, {0, 0, 8}),
                                Item(m_Overlay, {0, 0, 1}), Item(m_Lit, {0, 0, 1}), Item(m_Glass, {0, 0, 4})};
    m_Renderer.Draw(m_View, items, m_Environment);
    EXPECT_FALSE(m_Renderer.HasGpu());
    // Indices into the list above. The opaque boxes at z 1 and 5 come first (4, 1), then the
    // overlay by its queue (3), then the glass at z 8, 4 and 2 (2, 5, 0).
    EXPECT_EQ(m_Renderer.GetLastDrawOrder(), (std::vector<uint32_t>{4, 1, 3, 2, 5, 0}));
    EXPECT_EQ(m_Renderer.GetFrameStats().m_DrawCalls, 6);
    // A box has six faces of two triangles, so 12 for each of the six items.
    EXPECT_EQ(m_Renderer.GetFrameStats().m_Triangles, 6 * 12);
    EXPECT_EQ(m_Renderer.GetFrameStats().m_Uploads, 0);
}

TEST_F(HeadlessRenderer, MaskAndViewCullItems)
{
    // Only layer 0 passes, which leaves the first item. Layer 40 is past the 32 bits of the mask
    // and must be culled too.
    m_View.m_CullingMask = 1u << 0;
    std::vector<DrawItem> items{Item(m_Lit, {0, 0, 5}),    Item(m_Lit, {0, 0, 5}, 3), // layer not in the mask
                                Item(m_Lit, {0, 0, -20}),                             // behind the camera
                                Item(m_Lit, {400, 0, 5}),                             // far to the side
                                Item(m_Lit, {0, 0, 2000}),                            // past the far plane
                                Item(m_Lit, {0, 0, 5}, 40)};
    m_Renderer.Draw(m_View, items, m_Environment);
    EXPECT_EQ(m_Renderer.GetLastDrawOrder(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(m_Renderer.GetFrameStats().m_Culled, 5);
}

TEST_F(HeadlessRenderer, BrokenItemsAreSkippedAndReportedOnce)
{
    Material unknown("NoSuchShader");
    unknown.SetName("Rock");
    // A copy, so the bad index does not spoil the fixture's box, which another item still uses.
    Mesh broken = m_Box;
    broken.SetName("Broken");
    broken.SetIndices({0, 1, 999});
    std::vector<DrawItem> items{Item(unknown, {0, 0, 5}), Item(m_Lit, {0, 0, 5}), Item(m_Lit, {0, 0, 5}),
                                DrawItem{}};
    items[1].m_Mesh = &broken;
    items[2].m_SubMesh = 1; // the box has one sub-mesh
    Log::Capture log;
    // Several frames show that a report is not repeated, while the statistics start again: 4
    // culled items, not 12.
    for (int frame = 0; frame < 3; ++frame)
    {
        m_Renderer.BeginFrame({540, 960});
        m_Renderer.Draw(m_View, items, m_Environment);
        m_Renderer.EndFrame();
    }
    EXPECT_TRUE(m_Renderer.GetLastDrawOrder().empty());
    EXPECT_EQ(m_Renderer.GetFrameStats().m_Culled, 4);
    // Only the unknown shader and the bad index are logged; the missing sub-mesh and the empty
    // item are skipped silently.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Rock' uses the unknown shader 'NoSuchShader'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "mesh 'Broken' is not drawn: index 999"));
}

TEST(Renderer, WithoutGlFunctionsItStaysHeadless)
{
    Log::Capture log;
    // The loader finds no function at all. The constructor has to report this and carry on without
    // a GPU instead of calling through a null pointer.
    Renderer renderer([](const char*) -> void* { return nullptr; });
    EXPECT_FALSE(renderer.HasGpu());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "glGetError is missing"));
}

} // namespace
} // namespace Engine
