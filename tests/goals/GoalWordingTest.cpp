// Goal texts: numbers, icons and line breaks fill their marks in order, one mark per call.
#include "goals/GoalWording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One row of the table: m_Format is set first, then m_Values go in one SetValue call each, then
// the icon. An empty m_Icon means SetIcon is not called at all for that row. m_Name only labels a
// failure.
struct WordingCase
{
    const char* m_Name;
    std::string m_Format;
    std::vector<int> m_Values;
    std::string m_Icon;
    std::string m_Shown;
};

// In the first row 3 takes the first %v and 10 the second, then Stone replaces %i with a sprite
// tag. In the break rows "\\n" is two characters, a backslash and an n, whereas "\n" in the
// expected text is a real line break.
const WordingCase c_Cases[] = {
    {"two values and an icon", "Collect %v/%v %i", {3, 10}, "Stone", "Collect 3/10 <sprite name=\"Stone\">"},
    {"a second value without a mark changes nothing", "Kill %v", {1, 2}, "", "Kill 1"},
    {"an icon without a mark changes nothing", "Repair it", {}, "Ship", "Repair it"},
    {"negative and large numbers", "%v %v", {-4, 123456}, "", "-4 123456"},
    {"the first %n breaks the line, and so then does every written backslash-n",
     "Go%nnow\\nand\\nfast",
     {},
     "",
     "Go\nnow\nand\nfast"},
    {"without %n a written backslash-n stays", "Go\\nnow", {}, "", "Go\\nnow"},
    {"only the first %n is a break", "a%nb%nc", {}, "", "a\nb%nc"},
    {"a value that looks like a mark is not filled again", "%v and %v", {7, 8}, "", "7 and 8"},
};
} // namespace

TEST(GoalWordingTest, FillsItsMarksInOrder)
{
    for (const WordingCase& c : c_Cases)
    {
        GoalWording wording;
        wording.Set(c.m_Format);
        for (int value : c.m_Values)
            wording.SetValue(value);
        if (!c.m_Icon.empty())
            wording.SetIcon(c.m_Icon);
        EXPECT_EQ(wording.GetText(), c.m_Shown) << c.m_Name;
    }
}

TEST(GoalWordingTest, SettingTheTextAgainStartsOver)
{
    GoalWording wording;
    wording.Set("%v/%v");
    wording.SetValue(1);
    wording.SetValue(3);
    // The second Set drops the filled text, so 2 lands in the first mark again. The second mark
    // gets no value and stays readable as %v.
    wording.Set("%v/%v");
    wording.SetValue(2);
    EXPECT_EQ(wording.GetText(), "2/%v");
}
