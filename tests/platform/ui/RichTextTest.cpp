// Layout of rich text against the text font's own metrics (the fonts come from the system's font
// packages, as in the game).
#include "platform/ui/RichText.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprites.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;

namespace
{
constexpr float c_Size = 50.f;
const Rect c_Box{{0.f, 0.f}, {1000.f, 400.f}};

// Expected positions are worked out from the font's own metrics instead of fixed numbers, so the
// tests do not depend on the exact shape of the letters.
class UiRichText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Font = Font::Get("Text");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_Font
        // without a check of their own.
        ASSERT_NE(m_Font, nullptr) << "the text font (fonts-dejavu-core) is missing";
        m_Settings.m_FontSize = c_Size;
        m_Settings.m_HorizontalAlignment = HorizontalAlignment::Left;
        m_Settings.m_VerticalAlignment = VerticalAlignment::Top;
        m_Settings.m_Wrap = false;
        // This runs before each test, so Register has to accept the same name again when the tests
        // share a process.
        ASSERT_EQ(Sprites::Register({.m_Name = "TestGear", .m_Glyph = "f013"}), "");
    }

    // Metrics are for a font size of 1 and grow in proportion, so the size is a plain factor here
    // and in the helpers below.
    float Advance(uint32_t _C, float _Size = c_Size) { return m_Font->GetMetrics(_C).m_Advance * _Size; }
    float Kerning(uint32_t _A, uint32_t _B, float _Size = c_Size)
    {
        return m_Font->GetKerning(_A, _B) * _Size;
    }
    float LineHeight(float _Size = c_Size)
    {
        // The descent is subtracted because it is negative, lying below the baseline.
        return (m_Font->GetAscent() - m_Font->GetDescent() + m_Font->GetLineGap()) * _Size;
    }
    // Uses m_Settings as it is at the call, so a test changes the settings first and lays out
    // afterwards.
    TextLayout Lay(const std::string& _Text, const Rect& _Box = c_Box)
    {
        return LayOutText(_Text, m_Settings, _Box);
    }

    Font* m_Font = nullptr;
    TextSettings m_Settings;
};

TEST_F(UiRichText, GlyphsAndAnInlineSpriteFollowEachOtherOnTheBaseline)
{
    const TextLayout layout = Lay("AV<sprite name=\"TestGear\">x");
    ASSERT_EQ(layout.m_Items.size(), 4u);
    const TextItem& a = layout.m_Items[0];
    const TextItem& v = layout.m_Items[1];
    const TextItem& sprite = layout.m_Items[2];
    const TextItem& x = layout.m_Items[3];

    // y points up, so the first baseline lies one ascent below the top of the box.
    const float baseline = c_Box.m_Max.y - m_Font->GetAscent() * c_Size;
    EXPECT_EQ(a.m_Codepoint, uint32_t('A'));
    EXPECT_FLOAT_EQ(a.m_Pen.x, 0.f);
    EXPECT_FLOAT_EQ(a.m_Pen.y, baseline);
    // Without a real kerning value the next check would also pass for a layout that ignores
    // kerning.
    EXPECT_LT(Kerning('A', 'V'), 0.f) << "the pair is kerned";
    EXPECT_FLOAT_EQ(v.m_Pen.x, Advance('A') + Kerning('A', 'V'));

    ASSERT_NE(sprite.m_Sprite, nullptr);
    EXPECT_EQ(sprite.m_Sprite, Sprites::Find("TestGear"));
    const float spriteLeft = v.m_Pen.x + Advance('V');
    EXPECT_FLOAT_EQ(sprite.m_Box.m_Min.x, spriteLeft);
    // The sprite is a square as large as the font size and takes up that width in the line, with
    // its centre 0.35 * 50 = 17.5 above the baseline.
    EXPECT_FLOAT_EQ(sprite.m_Box.GetSize().x, c_Size);
    EXPECT_FLOAT_EQ(sprite.m_Box.GetSize().y, c_Size);
    EXPECT_NEAR(sprite.m_Box.GetCentre().y, baseline + 0.35f * c_Size, 1e-3f);

    EXPECT_FLOAT_EQ(x.m_Pen.x, spriteLeft + c_Size);
    EXPECT_FLOAT_EQ(layout.m_Extent.x, spriteLeft + c_Size + Advance('x'));
}

TEST_F(UiRichText, LineBreaksStackLinesDownwards)
{
    const TextLayout layout = Lay("A\nB<br>C");
    ASSERT_EQ(layout.m_Lines.size(), 3u);
    ASSERT_EQ(layout.m_Items.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(layout.m_Items[size_t(i)].m_Line, i);
        EXPECT_FLOAT_EQ(layout.m_Items[size_t(i)].m_Pen.x, 0.f);
        if (i > 0)
        {
            // Later lines have smaller baselines, so the upper one comes first to give a positive
            // distance.
            EXPECT_NEAR(layout.m_Lines[size_t(i - 1)].m_Baseline - layout.m_Lines[size_t(i)].m_Baseline,
                        LineHeight(), 1e-3f);
        }
    }
    // The height counts full lines, so the last one includes its line gap as well.
    EXPECT_NEAR(layout.m_Extent.y, 3.f * LineHeight(), 1e-3f);

    // An empty line between two breaks still takes its height.
    EXPECT_EQ(Lay("A\n\nB").m_Lines.size(), 3u);
}

TEST_F(UiRichText, ColourSizeAndBoldTagsApplyToWhatTheyEnclose)
{
    // Both tags around c apply to it at once, and d comes after both are closed. A size can be
    // absolute, as 25, or a share of the base size, as 200% of 50 = 100.
    const TextLayout layout = Lay("a<color=#ff000080>b<b>c</b></color><size=25>d</size><size=200%>e</size>f");
    ASSERT_EQ(layout.m_Items.size(), 6u);
    const auto& items = layout.m_Items;
    EXPECT_FALSE(items[0].m_HasColour);
    EXPECT_TRUE(items[1].m_HasColour);
    // The fourth pair of digits is the alpha: hexadecimal 80 is 128.
    EXPECT_EQ(items[1].m_Colour, glm::vec4(1.f, 0.f, 0.f, 128.f / 255.f));
    EXPECT_TRUE(items[2].m_HasColour);
    EXPECT_TRUE(items[2].m_Bold);
    EXPECT_FALSE(items[1].m_Bold);
    EXPECT_FALSE(items[3].m_HasColour);
    EXPECT_FLOAT_EQ(items[3].m_Size, 25.f);
    EXPECT_FLOAT_EQ(items[4].m_Size, 100.f);
    EXPECT_FLOAT_EQ(items[5].m_Size, c_Size);
    // Where two sizes meet, the pair is kerned at the size of the second letter, here 100.
    EXPECT_FLOAT_EQ(items[4].m_Pen.x, items[3].m_Pen.x + Advance('d', 25.f) + Kerning('d', 'e', 100.f));
    // The tallest piece sets the line's baseline.
    EXPECT_NEAR(layout.m_Lines[0].m_Baseline, c_Box.m_Max.y - m_Font->GetAscent() * 100.f, 1e-3f);
}

TEST_F(UiRichText, TagsItDoesNotKnowShowAsWritten)
{
    const TextLayout layout = Lay("<i>x</i> <color=red>y <size=big>");
    // Spaces produce no items, so the expected string below lacks the two that stand in the
    // source.
    std::u32string shown;
    for (const TextItem& item : layout.m_Items)
        shown += char32_t(item.m_Codepoint);
    EXPECT_EQ(shown, U"<i>x</i><color=red>y<size=big>");

    Log::Capture log;
    // Unlike an unknown tag, a known tag naming an unknown sprite shows nothing and leaves a
    // warning.
    EXPECT_TRUE(Lay("<sprite name=\"NoSuchIcon\">").m_Items.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSuchIcon"));
    // Bad UTF-8 shows the replacement character; a closing tag with nothing open is dropped.
    const TextLayout bad = Lay("\xff</color>");
    ASSERT_EQ(bad.m_Items.size(), 1u);
    EXPECT_EQ(bad.m_Items[0].m_Codepoint, 0xfffdu);
}

TEST_F(UiRichText, WrapsWordsAndAligns)
{
    m_Settings.m_Wrap = true;
    m_Settings.m_HorizontalAlignment = HorizontalAlignment::Center;
    // Three letters have two gaps between them, hence three advances and two kernings.
    const float wordWidth = Advance('m') * 3.f + Kerning('m', 'm') * 2.f;
    // Room for one word, its space and half a letter more.
    const Rect box{{0.f, 0.f}, {wordWidth + Advance(' ') + Advance('m') * 0.5f, 400.f}};
    const TextLayout layout = Lay("mmm mmm", box);
    // The second word's first letter would need a whole advance and only half of one is left, so
    // the word moves down as a whole.
    ASSERT_EQ(layout.m_Lines.size(), 2u);
    ASSERT_EQ(layout.m_Items.size(), 6u);
    EXPECT_EQ(layout.m_Items[3].m_Line, 1);
    // The space at the break counts for neither line.
    EXPECT_NEAR(layout.m_Lines[0].m_Width, wordWidth, 1e-3f);
    // Centring uses the width without the trailing space; counting the space would shift the line
    // to the left.
    EXPECT_NEAR(layout.m_Lines[0].m_Left, (box.GetSize().x - wordWidth) * 0.5f, 1e-3f);
    EXPECT_NEAR(layout.m_Items[3].m_Pen.x, layout.m_Lines[1].m_Left, 1e-3f);

    // A word longer than the line breaks between its letters.
    const TextLayout narrow = Lay("mmmmmmm", {{0.f, 0.f}, {wordWidth + 1.f, 400.f}});
    // Three letters fit, with 1 to spare, so seven split into 3, 3 and 1. Items 3 and 6 are thus
    // the first of their lines.
    ASSERT_EQ(narrow.m_Lines.size(), 3u);
    EXPECT_EQ(narrow.m_Items[3].m_Line, 1);
    EXPECT_EQ(narrow.m_Items[6].m_Line, 2);
}

TEST_F(UiRichText, AutoSizeTakesTheLargestSizeThatFits)
{
    m_Settings.m_AutoSize = true;
    m_Settings.m_MinFontSize = 10.f;
    m_Settings.m_MaxFontSize = 200.f;
    const Rect box{{0.f, 0.f}, {300.f, 100.f}};
    // The 150% part scales with whatever size is tried, so it has to be part of the fit.
    const TextLayout layout = Lay("LEVEL <size=150%>12</size>", box);
    EXPECT_LE(layout.m_Extent.x, 300.f + 1e-3f);
    EXPECT_LE(layout.m_Extent.y, 100.f + 1e-3f);
    // Lying strictly between the limits shows that the box decided the size and not the minimum or
    // maximum.
    EXPECT_GT(layout.m_FontSize, 10.f);
    EXPECT_LT(layout.m_FontSize, 200.f);
    // A little larger would not fit.
    TextSettings larger = m_Settings;
    // Automatic sizing must be off here, or m_FontSize would not be the size used.
    larger.m_AutoSize = false;
    larger.m_FontSize = layout.m_FontSize + 0.1f;
    const TextLayout over = LayOutText("LEVEL <size=150%>12</size>", larger, box);
    // Either direction may be the one that limits the size. Going over with only 0.1 more means
    // the chosen size is within 0.1 of the largest that fits.
    EXPECT_TRUE(over.m_Extent.x > 300.f || over.m_Extent.y > 100.f);

    // Short text stops at the maximum.
    EXPECT_FLOAT_EQ(Lay("1", {{0.f, 0.f}, {5000.f, 5000.f}}).m_FontSize, 200.f);
}
} // namespace
