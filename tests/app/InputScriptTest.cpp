/*
 * Checks the text scripts that stand in for a player's pointer and keys. ParseInputScript turns
 * lines of time, action and arguments into events, or names the first bad line. InputScript then
 * feeds those events to Input as game time reaches them, one Apply per frame after BeginFrame.
 */
#include "platform/app/InputScript.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(InputScriptTest, ParsesActionsAndNamesTheBadLine)
{
    std::string error;
    auto events = ParseInputScript(
        "# play\n0.5 click PlayButton\n\n1 down 0.5 0.8\n1.5 move 0.5 0.6\n2 up\n2.5 key F1\n"
        "3 tap 0.1 0.9\n",
        error);
    ASSERT_TRUE(events) << error;
    // Eight lines give six events, as the comment and the blank line are skipped.
    ASSERT_EQ(events->size(), 6u);
    EXPECT_EQ((*events)[0].action, ScriptEvent::Action::Click);
    EXPECT_EQ((*events)[0].name, "PlayButton");
    EXPECT_EQ((*events)[1].point, glm::vec2(0.5f, 0.8f));

    const char* bad[][2] = {
        {"1 jump", "line 1: unknown action \"jump\""}, {"# ok\nsoon down 0 0", "line 2: expected a time"},
        {"1 down 0.5", "line 1: expected X Y"},        {"1 down 2 0", "line 1: expected X Y"},
        {"1 click", "line 1: expected a name"},        {"1 up now", "line 1: unexpected \"now\""},
        {"-1 up", "line 1: expected a time"},          {"1 key Jump", "line 1: unknown key \"Jump\""},
        {"1 key Unknown", "line 1: unknown key"}};
    for (auto& [text, expected] : bad)
    {
        EXPECT_FALSE(ParseInputScript(text, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }

    // What is echoed of a bad line is short and printable.
    EXPECT_FALSE(ParseInputScript("1 jump\x1b[2J" + std::string(1 << 20, 'x'), error));
    // The escape byte comes out as the four characters \x1b, so it cannot control the terminal.
    EXPECT_NE(error.find("line 1: unknown action \"jump\\x1b[2Jxxx"), std::string::npos) << error;
    EXPECT_LT(error.size(), 300u);
}

TEST(InputScriptTest, FeedsThePointerInGameTime)
{
    std::string error;
    auto events = ParseInputScript("0.1 down 0.25 0.75\n0.2 move 0.5 0.5\n0.3 up\n0.4 tap 0 0\n", error);
    InputScript script(std::move(*events), nullptr);
    glm::vec2 screen(100, 200);
    auto frame = [&](double _T)
    {
        Input::BeginFrame();
        script.Apply(_T, screen);
    };
    frame(0.0);
    EXPECT_FALSE(Input::GetPointer());
    frame(0.1);
    EXPECT_TRUE(Input::GetPointerDown());
    // Scripts measure from the top left: x is 0.25 * 100 = 25, y is (1 - 0.75) * 200 = 50.
    EXPECT_EQ(Input::GetPointerPosition(), glm::vec2(25, 50)); // bottom-left origin in pixels
    frame(0.2);
    EXPECT_EQ(Input::GetPointerPosition(), glm::vec2(50, 100));
    frame(0.3);
    EXPECT_TRUE(Input::GetPointerUp());
    frame(0.4);
    EXPECT_TRUE(Input::GetPointerDown());
    // A tap is one event but takes two frames, pressing in one and releasing in the next.
    frame(0.41);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_TRUE(script.IsFinished());
}
