// Draws small UIs into an offscreen GL window and checks pixels, so a broken shader, upload or
// draw order shows up as a failure instead of a silently wrong picture.
#include "platform/app/Window.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

#include "SceneFixture.h"

#include <cstdlib>

namespace Engine
{
namespace
{
constexpr glm::vec4 c_Clear{0.f, 0.f, 0.5f, 1.f};

class UiPixels : public SceneTest
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.m_Size = {108, 192};
        settings.m_Hidden = true;
        settings.m_VSync = false;
        m_Window = Window::Create(settings);
        ASSERT_TRUE(m_Window) << "no offscreen GL window";
        m_Renderer = std::make_unique<Renderer>(m_Window->GetGlLoader());
        m_Gpu = std::make_unique<UI::GpuScope>(m_Window->GetGlLoader());
        ASSERT_TRUE(m_Gpu->IsReady());
        m_Size = m_Window->GetDrawableSize();
        Input::SetScreenSize(glm::vec2(m_Size));
        m_Canvas = Create("Canvas");
        m_Canvas->AddComponent<UI::Canvas>();
    }

    void TearDown() override
    {
        m_Gpu.reset();
        m_Renderer.reset();
        m_Window.reset();
        Input::SetScreenSize({1080.f, 1920.f});
    }

    // A UI element of the reference canvas (1080×1920 units: ten per pixel of a 108×192 screen).
    template <class T> T* Add(glm::vec2 _Position, glm::vec2 _Size, GameObject* _Parent = nullptr)
    {
        GameObject* object = Create("Element", _Parent ? _Parent : m_Canvas);
        auto* rect = object->AddComponent<UI::UIRect>();
        rect->SetAnchoredPosition(_Position);
        rect->SetSizeDelta(_Size);
        return object->AddComponent<T>();
    }

    Image Render(const CameraView& _Camera = {})
    {
        RenderView view;
        view.m_Camera = _Camera;
        view.m_ClearColour = c_Clear;
        m_Renderer->BeginFrame(m_Size);
        m_Renderer->Draw(view, {}, RenderEnvironment{});
        UI::Render(_Camera, m_Size);
        m_Renderer->EndFrame();
        Image image = m_Window->ReadPixels();
        m_Window->Swap();
        return image;
    }

    // The pixel at a point of the screen in pixels from the bottom left.
    static glm::vec4 At(const Image& _Image, glm::vec2 _Pixel)
    {
        return glm::vec4(_Image.GetPixel(int(_Pixel.x), _Image.m_Height - 1 - int(_Pixel.y))) / 255.f;
    }
    static void ExpectColour(const glm::vec4& _Actual, const glm::vec4& _Expected, float _Tolerance = 0.03f)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(_Actual[i], _Expected[i], _Tolerance) << "channel " << i;
    }

    std::unique_ptr<Window> m_Window;
    std::unique_ptr<Renderer> m_Renderer;
    std::unique_ptr<UI::GpuScope> m_Gpu;
    glm::ivec2 m_Size{0};
    GameObject* m_Canvas = nullptr;
};

TEST_F(UiPixels, PanelsBlendAndRoundTheirCorners)
{
    auto* panel = Add<UI::Image>({0, 0}, {800, 800});
    panel->SetColour({1, 0, 0, 1});
    panel->SetCornerRadius(200);
    auto* veil = Add<UI::Image>({0, 0}, {200, 200});
    veil->SetColour({0, 1, 0, 0.5f});
    Image image = Render();
    const glm::vec2 centre = glm::vec2(m_Size) * 0.5f;
    ExpectColour(At(image, centre + glm::vec2(30, 0)), {1, 0, 0, 1});
    ExpectColour(At(image, centre), {0.5f, 0.5f, 0, 1});           // half green over red
    ExpectColour(At(image, centre + glm::vec2(-39, 39)), c_Clear); // the rounded corner is cut
    ExpectColour(At(image, centre + glm::vec2(0, 39)), {1, 0, 0, 1});
    ExpectColour(At(image, {2, 2}), c_Clear);
    EXPECT_EQ(UI::GetFrameStats().m_DrawCalls, 1);

    // A fade group on the canvas itself fades everything once.
    m_Canvas->AddComponent<UI::FadeGroup>()->SetAlpha(0.5f);
    image = Render();
    ExpectColour(At(image, centre + glm::vec2(30, 0)), {0.5f, 0, 0.25f, 1});
}

TEST_F(UiPixels, TextAndFillsDraw)
{
    auto* label = Add<UI::Text>({0, 400}, {1000, 400});
    label->SetText("<color=#ffff00>HH</color>");
    label->SetFontSize(400);
    auto* half = Add<UI::Image>({0, -400}, {400, 400});
    half->SetFillMethod(UI::FillMethod::Radial360);
    half->SetFillAmount(0.5f);
    half->SetFillOrigin(2); // from the top, clockwise: the right half
    Image image = Render();

    // The label's box holds yellow strokes and the clear colour between them.
    int yellow = 0, clear = 0;
    for (int y = 116; y < 156; ++y)
        for (int x = 10; x < 98; ++x)
        {
            const glm::vec4 p = At(image, {x, y});
            yellow += p.r > 0.9f && p.g > 0.9f && p.b < 0.1f;
            clear += p.b > 0.45f && p.r < 0.05f;
        }
    EXPECT_GT(yellow, 200);
    EXPECT_GT(clear, 200);

    const glm::vec2 centre(54.f, 56.f);
    ExpectColour(At(image, centre + glm::vec2(10, 0)), {1, 1, 1, 1});
    ExpectColour(At(image, centre - glm::vec2(10, 0)), c_Clear);
}

TEST_F(UiPixels, ScreenCanvasesCoverWorldCanvases)
{
    GameObject* world = Create("World");
    world->SetLocalPosition({0.f, 0.f, 5.f});
    world->SetLocalScale(glm::vec3(0.01f));
    auto* canvas = world->AddComponent<UI::Canvas>();
    canvas->SetMode(UI::CanvasMode::WorldSpace);
    canvas->GetRect()->SetSizeDelta({400, 400});
    world->AddComponent<UI::Image>()->SetColour({0, 1, 0, 1});
    auto* cover = Add<UI::Image>({-270, 0}, {540, 200});
    cover->SetColour({1, 0, 0, 1});

    Image image = Render(); // the camera at the origin looks along +z at the panel
    const glm::vec2 centre = glm::vec2(m_Size) * 0.5f;
    ExpectColour(At(image, centre + glm::vec2(5, 0)), {0, 1, 0, 1});
    ExpectColour(At(image, centre - glm::vec2(5, 0)), {1, 0, 0, 1});
    EXPECT_EQ(UI::GetFrameStats().m_DrawCalls, 2);
}
} // namespace
} // namespace Engine
