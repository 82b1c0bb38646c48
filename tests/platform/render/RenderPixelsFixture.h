// Small scenes drawn into an offscreen GL window, and the pixels under world points, so a broken
// shader, upload, winding or fog shows up as a failure instead of a silently wrong picture.
#pragma once

#include "platform/app/Window.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>

namespace Engine
{

inline constexpr glm::vec4 c_Fog{0.725f, 0.639f, 0.659f, 1.f};
inline constexpr glm::vec4 c_Clear{0.f, 0.f, 0.5f, 1.f};

// Each test gets a fresh window and renderer. A test places items, calls Render and compares the
// pixels under chosen world points; it may change the view and environment before rendering.
class RenderPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The final 0 keeps a video driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.m_Size = {90, 160};
        settings.m_Hidden = true;
        settings.m_VSync = false;
        m_Window = Window::Create(settings);
        // A failed assertion here skips the test body but not TearDown, which can therefore meet
        // empty pointers; resetting those does nothing.
        ASSERT_TRUE(m_Window) << "no offscreen GL window";
        m_Renderer = std::make_unique<Renderer>(m_Window->GetGlLoader());
        ASSERT_TRUE(m_Renderer->HasGpu());

        m_View.m_Camera.m_Position = {0.f, 6.f, -10.f};
        // The negated position is the direction to the origin, so the camera looks straight at it.
        m_View.m_Camera.m_Rotation = LookRotation(-m_View.m_Camera.m_Position);
        m_View.m_Camera.m_FieldOfView = 50.f;
        m_View.m_ClearColour = c_Clear;
        m_Environment.m_Fog = {true, c_Fog, 15.f, 30.f};
    }

    void TearDown() override
    {
        // The renderer goes first, while the window that provides its GL context still exists.
        m_Renderer.reset();
        m_Window.reset();
    }

    Image Render(const std::vector<DrawItem>& _Items)
    {
        m_Renderer->BeginFrame(m_Window->GetDrawableSize());
        m_Renderer->Draw(m_View, _Items, m_Environment);
        m_Renderer->EndFrame();
        // The pixels must be read before the swap, after which the back buffer's content is
        // undefined.
        Image image = m_Window->ReadPixels();
        m_Window->Swap();
        return image;
    }

    // The pixel under a world point.
    glm::vec4 At(const Image& _Image, const glm::vec3& _World) const
    {
        CameraView camera = m_View.m_Camera;
        camera.m_ScreenSize = glm::vec2(_Image.m_Width, _Image.m_Height);
        glm::vec3 s = camera.WorldToScreenPoint(_World);
        // Screen y counts up from the bottom and image rows count down from the top: in an image
        // 160 high, y = 0 is row 159. The point has to be on screen.
        glm::u8vec4 p = _Image.GetPixel(int(s.x), _Image.m_Height - 1 - int(s.y));
        return glm::vec4(p) / 255.f;
    }

    // The item keeps only the addresses, so the mesh and material must outlive the Render call;
    // don't pass temporaries.
    static DrawItem Item(const Mesh& _Mesh, const Material& _Material, const glm::vec3& _Position,
                         int _Layer = 0)
    {
        DrawItem item;
        item.m_Mesh = &_Mesh;
        item.m_Material = &_Material;
        item.m_World = glm::translate(glm::mat4(1.f), _Position);
        item.m_Layer = _Layer;
        return item;
    }

    std::unique_ptr<Window> m_Window;
    std::unique_ptr<Renderer> m_Renderer;
    RenderView m_View;
    RenderEnvironment m_Environment;
};

// Alpha is left out. The default tolerance of 0.02 allows about five steps of an 8-bit channel.
inline void ExpectColour(const glm::vec4& _Actual, const glm::vec4& _Expected, float _Tolerance = 0.02f)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(_Actual[i], _Expected[i], _Tolerance) << "channel " << i;
}

} // namespace Engine
