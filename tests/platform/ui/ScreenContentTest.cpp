// A screen authored as content: the fields of every UI component read from a template, sprites added
// by a sprite set, and the screen answering touches.
#include "TempDir.h"
#include "UiFixture.h"

#include "platform/content/Content.h"
#include "platform/ui/Button.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Engine;
using namespace Engine::UI;

namespace
{
// Each test gets its own content root in a temporary directory, so it reads the files written here
// and none of the game's.
class UiScreenContent : public UiTest
{
protected:
    void SetUp() override
    {
        // The base sets the 1080 by 1920 screen on which the sizes and the touch position below
        // depend.
        UiTest::SetUp();
        Content::SetRoot(m_Dir.Path());
        // The two sprites cover both ways to define one, by a font glyph and by a built-in shape.
        m_Dir.Write("assets/Sprites/Currencies.json", R"({"type": "SpriteSet", "m_Sprites": [
            {"m_Name": "TestCoin", "m_Glyph": "f111", "m_Colour": "#ffd23f"},
            {"m_Name": "TestBubble", "m_Shape": "Ring"}]})");
        // The values are chosen to differ from one another, so that a field read into the wrong
        // place shows. Close gives no anchors and relies on the default, which centres it in the
        // panel.
        m_Dir.Write("templates/Popup.json", R"({
            "name": "Popup",
            "components": [{"type": "Canvas", "m_SortOrder": 3, "m_MatchWidthOrHeight": 1},
                           {"type": "FadeGroup", "m_Alpha": 0.5}],
            "children": [
                {"name": "Panel", "components": [
                    {"type": "UIRect", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 0], "m_Pivot": [0.5, 0],
                     "m_AnchoredPosition": [0, 100], "m_SizeDelta": [-80, 600]},
                    {"type": "Image", "m_Colour": "#1b2330cc", "m_CornerRadius": 40}],
                 "children": [
                    {"name": "Title", "components": [
                        {"type": "UIRect", "m_AnchorMin": [0, 1], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 1],
                         "m_SizeDelta": [-40, 120]},
                        {"type": "Text", "m_Text": "<sprite name=\"TestCoin\"> 10", "m_FontSize": 64,
                         "m_HorizontalAlignment": "Left", "m_Outline": true, "m_RaycastTarget": false}]},
                    {"name": "Close", "components": [
                        {"type": "UIRect", "m_SizeDelta": [150, 150]},
                        {"type": "Image", "m_Sprite": "Close", "m_FillMethod": "Radial360", "m_FillAmount": 0.75},
                        {"type": "Button", "m_PressScale": 0.9, "m_PressedColour": "#808080"}]}]}]
        })");
    }
    void TearDown() override
    {
        // Content is dropped while m_Dir still exists, because the directory is a member and
        // outlives TearDown.
        Content::Reset();
        UiTest::TearDown();
    }

    TempDir m_Dir;
};

TEST_F(UiScreenContent, BuildsTheScreenFromItsTemplate)
{
    // The sets have to be loaded before the title is laid out, since its text refers to TestCoin
    // by name.
    Sprites::LoadContentSets();
    GameObject* popup = Instantiate({Content::LoadTemplate("Popup")});
    ASSERT_NE(popup, nullptr);
    auto* canvas = popup->GetComponent<Canvas>();
    EXPECT_EQ(canvas->GetSortOrder(), 3);
    EXPECT_EQ(canvas->GetMatchWidthOrHeight(), 1.f);
    EXPECT_FLOAT_EQ(popup->GetComponent<FadeGroup>()->GetAlpha(), 0.5f);

    GameObject* panel = popup->FindChild("Panel");
    // Matched on height, the canvas is 1080 units wide. The panel stretches across it less 80, and
    // its height is the plain 600 because both anchors have the same y.
    EXPECT_EQ(panel->GetComponent<UIRect>()->GetSize(), glm::vec2(1000, 600));
    EXPECT_FLOAT_EQ(panel->GetComponent<Image>()->GetCornerRadius(), 40.f);
    // The last pair of digits, cc, is 204, and 204 / 255 is 0.8.
    EXPECT_NEAR(panel->GetComponent<Image>()->GetColour().a, 0.8f, 0.01f);

    auto* title = popup->FindChild("Panel/Title")->GetComponent<Text>();
    EXPECT_TRUE(title->HasOutline());
    EXPECT_FALSE(title->IsRaycastTarget());
    EXPECT_EQ(title->GetSettings().m_HorizontalAlignment, HorizontalAlignment::Left);
    const TextLayout& layout = title->GetLayout();
    ASSERT_FALSE(layout.m_Items.empty());
    ASSERT_NE(layout.m_Items[0].m_Sprite, nullptr) << "the sprite set of the content was loaded";
    // The hexadecimal pairs d2 and 3f are 210 and 63. No alpha is written, and the colour comes
    // out opaque.
    EXPECT_EQ(layout.m_Items[0].m_Sprite->m_Colour, glm::vec4(1.f, 210.f / 255.f, 63.f / 255.f, 1.f));
    // Layout positions count from the title's pivot in its middle. The title is 1000 - 40 = 960
    // wide, so its left edge is at -480.
    EXPECT_FLOAT_EQ(layout.m_Items[0].m_Box.m_Min.x, -500.f + 20.f)
        << "left-aligned in the title's rectangle";
    ASSERT_NE(Sprites::Find("TestBubble"), nullptr);
    EXPECT_EQ(Sprites::Find("TestBubble")->m_Shape, SpriteShape::Ring);

    GameObject* close = popup->FindChild("Panel/Close");
    EXPECT_EQ(close->GetComponent<Image>()->GetFillMethod(), FillMethod::Radial360);
    auto* button = close->GetComponent<Button>();
    // The template names no target, so the button has to find the image on its own object.
    EXPECT_EQ(button->GetTargetGraphic(), close->GetComponent<Image>());

    int clicks = 0;
    Subscription onClick = button->onClick.Subscribe([&] { ++clicks; });
    // The panel sits 100 units above the bottom of a 1080×1920 screen; its centre is 400 up.
    const glm::vec2 pointer(540.f, 400.f);
    // Press and Release each run a whole frame, so the button sees the two in separate frames, as
    // in play. The group's alpha of 0.5 does not keep the touch from it.
    Press(pointer);
    Release(pointer);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScreenContent, BadValuesStopLoadingWithAClearMessage)
{
    // Each message names the object, the component and the field. "Horizontal" with an origin of 3
    // shows that a limit can depend on another field of the same component.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Text", "m_FontSize": -3})", "Label: Text: m_FontSize must be positive"},
        {R"({"type": "Image", "m_FillMethod": "Horizontal", "m_FillOrigin": 3})",
         "Label: Image: m_FillOrigin must be from 0 to 1 for Horizontal"},
        {R"({"type": "FadeGroup", "m_Alpha": 1.5})", "Label: FadeGroup: m_Alpha must be between 0 and 1"},
    };
    for (const auto& [component, message] : cases)
    {
        m_Dir.Write("templates/Bad.json",
                    std::string(R"({"name": "Label", "components": [)") + component + "]}");
        // The same file is rewritten on each turn, so content is reset to keep one case from
        // carrying over into the next.
        Content::Reset();
        try
        {
            Content::LoadTemplate("Bad");
            // Reached only if nothing was thrown. It does not end the test, so the remaining cases
            // still run.
            ADD_FAILURE() << component << " was accepted";
        }
        catch (const ContentError& _Error)
        {
            // Only a part of the text has to match, but that part must join the file's path
            // directly to the message.
            EXPECT_NE(std::string(_Error.what()).find(std::string("templates/Bad.json: ") + message),
                      std::string::npos)
                << _Error.what();
        }
    }
}

TEST_F(UiScreenContent, ABrokenSpriteSetStopsLoadingWithTheFileTheEntryAndTheField)
{
    // The index in the messages is 1 because a good entry always stands first in the file. It
    // shows that entries count from 0 and that the faulty one is named, not just the first.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"m_Name": "TestBad", "m_Glyph": "zz"})",
         "m_Sprites[1]: m_Glyph: \"zz\" is not a hexadecimal code point"},
        {R"({"m_Name": "TestBad", "m_Glyph": "f005", "m_Font": "Serif"})",
         "m_Sprites[1]: m_Font: \"Serif\" is not a font (Icons, Text)"},
        {R"({"m_Glyph": "f005"})", "m_Sprites[1]: m_Name: a sprite needs a name"},
        {R"({"m_Name": "TestBad", "m_Shape": "Star"})", "m_Sprites[1]: m_Shape: unknown value \"Star\""},
    };
    for (const auto& [entry, message] : cases)
    {
        // Each turn has a directory of its own, so the root has to be set again. The good set
        // written in SetUp lies outside it and is not loaded here.
        TempDir other;
        Content::SetRoot(other.Path());
        other.Write(
            "assets/Sprites/Broken.json",
            std::string(
                R"({"type": "SpriteSet", "m_Sprites": [{"m_Name": "TestGood", "m_Glyph": "f005"}, )") +
                entry + "]}");
        try
        {
            Sprites::LoadContentSets();
            ADD_FAILURE() << entry << " was accepted";
        }
        catch (const ContentError& _Error)
        {
            // The set is named by its path below assets without the extension, after the file
            // itself: "SpriteSet Sprites/Broken". The field follows after a dot.
            EXPECT_NE(
                std::string(_Error.what())
                    .find(std::string("assets/Sprites/Broken.json: SpriteSet Sprites/Broken.") + message),
                std::string::npos)
                << _Error.what();
        }
    }
}
} // namespace
