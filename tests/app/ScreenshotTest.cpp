#include "TempDir.h"
#include "app/RunProgram.h"

#include "platform/render/Image.h"

#include <gtest/gtest.h>

namespace
{
// Screenshot of frame _Frames of the windowed game (offscreen, no X server needed).
Engine::Image Shoot(const std::string& _Script, int _Frames, const std::string& _Args = "")
{
    TempDir data;
    std::string shot = (data.Path() / "shot.png").string();
    std::string script = _Script.empty() ? "" : " --input-script " + (data.Path() / "script.txt").string();
    if (!_Script.empty())
        data.Write("script.txt", _Script);
    ProgramResult run =
        RunProgram("--screenshot " + shot + " --frames " + std::to_string(_Frames) + " --dt 0.0166667" +
                       " --save-dir " + (data.Path() / "save").string() + script + _Args,
                   "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null");
    EXPECT_EQ(run.status, 0) << run.output;
    return Engine::LoadImageFile(shot).value_or(Engine::Image{});
}

// Share of the pixels of a region (fractions of the image, top-left origin) that pass _Test.
template <class F>
float Share(const Engine::Image& _Image, float _X0, float _Y0, float _X1, float _Y1, F&& _Test)
{
    int hits = 0, total = 0;
    for (int y = int(_Y0 * _Image.m_Height); y < int(_Y1 * _Image.m_Height); ++y)
        for (int x = int(_X0 * _Image.m_Width); x < int(_X1 * _Image.m_Width); ++x, ++total)
        {
            const uint8_t* p = &_Image.m_Pixels[(size_t(y) * _Image.m_Width + x) * 4];
            hits += _Test(p[0], p[1], p[2]);
        }
    return total ? float(hits) / float(total) : 0.f;
}
} // namespace

TEST(ScreenshotTest, MainMenuAndPlayAreDrawn)
{
    Engine::Image menu = Shoot("", 40);
    ASSERT_GT(menu.m_Width, 0);
    // "LEVEL 1" in white at the top, the green play button below the middle.
    EXPECT_GT(Share(menu, 0.2f, 0.03f, 0.8f, 0.12f,
                    [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; }),
              0.05f);
    EXPECT_GT(
        Share(menu, 0.3f, 0.78f, 0.7f, 0.86f, [](int r, int g, int b) { return g > r + 40 && g > b + 40; }),
        0.3f);

    Engine::Image play = Shoot("0.5 click PlayButton\n", 300);
    ASSERT_GT(play.m_Width, 0);
    // The HUD's dark counter panels at the top left, the ground haze elsewhere.
    EXPECT_GT(Share(play, 0.03f, 0.02f, 0.3f, 0.06f,
                    [](int r, int g, int b) { return r < 70 && g < 80 && b < 100; }),
              0.3f);
    EXPECT_LT(Share(play, 0.f, 0.f, 1.f, 1.f, [](int r, int g, int b) { return r == 0 && g == 0 && b == 0; }),
              0.05f);
}

TEST(ScreenshotTest, ComesOutAtTheAskedSize)
{
    Engine::Image shot = Shoot("", 3, " --size 360x800 --fps 0");
    EXPECT_EQ(shot.m_Width, 360);
    EXPECT_EQ(shot.m_Height, 800);
}
