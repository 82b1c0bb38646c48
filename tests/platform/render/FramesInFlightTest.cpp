// Where the swap does not wait for the display (offscreen, no vsync) only the renderer keeps the
// driver from queueing unfinished frames without end.
#include "platform/app/Window.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlObjects.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>

namespace Engine
{
namespace
{
constexpr Gl::Enum c_TimeoutExpired = 0x911B; // GL_TIMEOUT_EXPIRED
} // namespace

TEST(FramesInFlight, EndFrameReturnsOnceThePreviousFrameIsFinished)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.m_Size = {720, 1280};
    settings.m_Hidden = true;
    settings.m_VSync = false;
    std::unique_ptr<Window> window = Window::Create(settings);
    ASSERT_TRUE(window) << "no offscreen GL window";
    Renderer renderer(window->GetGlLoader());
    ASSERT_TRUE(renderer.HasGpu());
    GlApi gl; // the test's own fences, through the same loader
    const char* missing = nullptr;
    ASSERT_TRUE(gl.Load(window->GetGlLoader(), &missing)) << missing;

    // A slow frame: layers of glass over the whole screen.
    Mesh pane = MakeBox({40.f, 40.f, 0.01f}, {1.f, 1.f, 1.f, 0.1f});
    Material glass("Transparent");
    std::vector<DrawItem> slow;
    for (int i = 0; i < 40; ++i)
        slow.push_back(
            {&pane, &glass, glm::translate(glm::mat4(1.f), {0.f, 0.f, 5.f + 0.01f * float(i)}), 0, 0});
    RenderView view;
    const glm::ivec2 size = window->GetDrawableSize();
    auto frame = [&](std::span<const DrawItem> _Items)
    {
        renderer.BeginFrame(size);
        renderer.Draw(view, _Items, {});
        renderer.EndFrame();
    };

    frame(slow); // uploads and compiles
    window->Swap();
    for (int i = 0; i < 3; ++i)
    {
        frame(slow);
        GlFence slowDone = GlFence::Insert(gl);
        window->Swap();
        frame({});
        EXPECT_NE(slowDone.Wait(0), c_TimeoutExpired) << "frame " << i << " was still drawing";
        window->Swap();
    }
}

} // namespace Engine
