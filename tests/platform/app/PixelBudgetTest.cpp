// The browser canvas's pixels per CSS pixel: capped for dense phone screens, stepping down for good
// when most frames come late, deaf to stalls and to the first frames after a change.
#include "platform/app/PixelBudget.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace
{
constexpr double c_Fast = 1.0 / 60.0;
constexpr double c_Late = 2.0 / 60.0; // one refresh missed
constexpr double c_Slow = 1.0 / 23.0;

// Frames for _Seconds, their times taken in turn from _Times.
void Play(PixelBudget& _Budget, double _DeviceRatio, double _Seconds, const std::vector<double>& _Times)
{
    for (double t = 0.0; t < _Seconds - 1e-9;)
        for (double frame : _Times)
        {
            _Budget.Frame(frame, _DeviceRatio);
            t += frame;
        }
}
} // namespace

TEST(PixelBudgetTest, CapsTheDevicesRatioAndKeepsAtLeastOnePixel)
{
    struct Case
    {
        glm::vec2 css;
        double deviceRatio;
        glm::ivec2 buffer;
    } cases[] = {
        {{390.f, 844.f}, 1.0, {390, 844}},  {{390.f, 844.f}, 2.0, {780, 1688}},
        {{390.f, 844.f}, 3.0, {780, 1688}}, {{390.f, 844.f}, 1.75, {683, 1477}},
        {{390.f, 844.f}, 0.5, {390, 844}},  {{219.4f, 390.f}, 3.0, {439, 780}},
        {{0.f, 0.f}, 3.0, {1, 1}},
    };
    PixelBudget budget;
    for (const Case& c : cases)
        EXPECT_EQ(budget.BufferSize(c.css, c.deviceRatio), c.buffer)
            << c.css.x << "×" << c.css.y << " @" << c.deviceRatio;
}

TEST(PixelBudgetTest, StepsDownOnlyWhenMostFramesComeLateAndNeverBackUp)
{
    struct Run
    {
        double seconds;
        std::vector<double> times;
    };
    struct Case
    {
        const char* name;
        double deviceRatio;
        std::vector<Run> runs;
        float ratio; // drawn at the end
    } cases[] = {
        {"fast frames keep the cap", 3.0, {{30.0, {c_Fast}}}, 2.f},
        {"slow frames step to the next step", 3.0, {{2.5, {c_Slow}}}, 1.5f},
        {"and on down to one", 3.0, {{4.5, {c_Slow}}}, 1.f},
        {"and no lower", 3.0, {{30.0, {c_Slow}}}, 1.f},
        {"not before settling and a whole window", 3.0, {{1.9, {c_Slow}}}, 2.f},
        {"fast again does not step back up", 3.0, {{2.5, {c_Slow}}, {30.0, {c_Fast}}}, 1.5f},
        {"a screen between steps goes to the one below it", 1.25, {{2.5, {c_Slow}}}, 1.f},
        {"a 1× screen has nothing to give", 1.0, {{30.0, {c_Slow}}}, 1.f},
        {"a frame in three late (45 fps) is fine", 3.0, {{30.0, {c_Fast, c_Fast, c_Late}}}, 2.f},
        {"every frame late (30 fps) is slow", 3.0, {{2.5, {c_Late}}}, 1.5f},
        {"a stall (a hidden page) weighs as one frame",
         3.0,
         {{2.0, {c_Fast}}, {60.0, {60.0}}, {2.0, {c_Fast}}},
         2.f},
        {"one frame a second still decides", 3.0, {{13.0, {1.0}}}, 1.5f},
    };
    for (const Case& c : cases)
    {
        PixelBudget budget;
        for (const Run& run : c.runs)
            Play(budget, c.deviceRatio, run.seconds, run.times);
        EXPECT_EQ(budget.Ratio(c.deviceRatio), c.ratio) << c.name;
    }
}

TEST(PixelBudgetTest, ARestartedBudgetSettlesBeforeItCountsAgain)
{
    // A resize reallocates the buffers: its slow first frames must not decide.
    PixelBudget budget;
    Play(budget, 3.0, 1.9, {c_Slow});
    budget.Restart();
    Play(budget, 3.0, PixelBudget::c_SettleSeconds, {c_Slow});
    Play(budget, 3.0, 3.0 * PixelBudget::c_WindowSeconds, {c_Fast});
    EXPECT_EQ(budget.GetCap(), PixelBudget::c_MaxRatio);
}
