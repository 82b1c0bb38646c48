/*
 * Checks where UI rectangles end up, from their anchors, pivot, position and size, on screens of
 * several shapes and on a world canvas. A table covers single elements, and the tests after it
 * cover nesting, later changes, moves of the object itself and rejected values. Sizes and anchored
 * positions are in canvas units, while world corners and object positions are in pixels on a
 * screen canvas, so many expected numbers carry the factor between the two. Several checks read a
 * result straight after a change without stepping a frame, so the layout has to be current
 * whenever it is asked for.
 */
#include "UiFixture.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"

#include <cmath>

using namespace Engine;
using namespace Engine::UI;

namespace
{
// One element directly on a canvas. An edge is the anchor point plus the position, less the
// pivot's share of the size, all times the pixels per unit. For "centred" the left edge is 540 + 0
// - 0.5 * 200 = 440 units, or 220 pixels at 0.5. Where the anchors differ on an axis, m_Size is
// added to the stretch between them: the bottom bar is 1080 - 40 = 1040 units wide and runs from
// pixel 10 to 530.
struct LayoutCase
{
    const char* m_Name;
    glm::vec2 m_Screen;
    // 0 takes the scale from the screen's width over 1080, 1 from its height over 1920. A 1080 by
    // 2400 screen thus gives 1 pixel per unit or 1.25.
    float m_Match;
    glm::vec2 m_AnchorMin, m_AnchorMax, m_Pivot, m_Position, m_Size;
    glm::vec2 m_Min, m_Max; // expected, in screen pixels from the bottom left
};

// The reference canvas is 1080×1920 units.
const LayoutCase c_Cases[] = {
    // Half-size screen matched on width: 0.5 pixel per unit.
    {"centred",
     {540, 960},
     0.f,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {200, 100},
     {220, 455},
     {320, 505}},
    {"top-left pinned",
     {540, 960},
     0.f,
     {0, 1},
     {0, 1},
     {0, 1},
     {40, -40},
     {300, 120},
     {20, 880},
     {170, 940}},
    {"bottom bar stretched",
     {540, 960},
     0.f,
     {0, 0},
     {1, 0},
     {.5f, 0},
     {0, 20},
     {-40, 100},
     {10, 10},
     {530, 60}},
    {"stretched with margins",
     {540, 960},
     0.f,
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-100, -200},
     {25, 50},
     {515, 910}},
    {"off-centre pivot",
     {540, 960},
     0.f,
     {.5f, .5f},
     {.5f, .5f},
     {1, 0},
     {100, 0},
     {200, 100},
     {220, 480},
     {320, 530}},
    // A tall phone matched on height: 1.25 pixels per unit, the canvas 864 units wide.
    {"tall, height matched",
     {1080, 2400},
     1.f,
     {0, 1},
     {0, 1},
     {0, 1},
     {40, -40},
     {300, 120},
     {50, 2200},
     {425, 2350}},
    {"tall, width matched",
     {1080, 2400},
     0.f,
     {1, 1},
     {1, 1},
     {1, 1},
     {0, 0},
     {300, 120},
     {780, 2280},
     {1080, 2400}},
    {"tall, stretched across",
     {1080, 2400},
     1.f,
     {0, .5f},
     {1, .5f},
     {.5f, .5f},
     {0, 0},
     {0, 80},
     {0, 1150},
     {1080, 1250}},
};

class LayoutTable : public UiTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(LayoutTable, PlacesTheRectangleOnScreen)
{
    const LayoutCase& c = GetParam();
    SetScreen(c.m_Screen);
    Canvas* canvas = MakeCanvas();
    canvas->SetMatchWidthOrHeight(c.m_Match);
    GameObject* box = MakeElement("Box", canvas->GetGameObject(), c.m_AnchorMin, c.m_AnchorMax, c.m_Pivot,
                                  c.m_Position, c.m_Size);
    // Corner 0 is the bottom left and corner 2 the top right, so these two are enough for an
    // unrotated rectangle.
    const auto corners = box->GetComponent<UIRect>()->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.m_Min.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.m_Min.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, c.m_Max.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, c.m_Max.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Ui, LayoutTable, ::testing::ValuesIn(c_Cases),
                         [](const auto& _Info)
                         {
                             // Every character that is not a letter or digit is replaced, so
                             // "tall, height matched" becomes "tall__height_matched" with two
                             // underscores. Names that differ only in punctuation would collide.
                             std::string name = _Info.param.m_Name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

class UiLayout : public UiTest
{
};

TEST_F(UiLayout, ChildrenLayOutInsideTheirParentWithItsRotationAndScale)
{
    SetScreen({540, 960});
    Canvas* canvas = MakeCanvas();
    GameObject* panel =
        MakeElement("Panel", canvas->GetGameObject(), {0, 1}, {0, 1}, {0, 1}, {40, -40}, {300, 120});
    // Pinned to the panel's bottom-right corner, 10 units in.
    GameObject* badge = MakeElement("Badge", panel, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50});
    // In canvas units the panel spans x 40 to 340 and y 1760 to 1880. The badge's bottom-right
    // corner is therefore at (330, 1770) and its top left at (280, 1820), and half of these are
    // the pixels below.
    auto corners = badge->GetComponent<UIRect>()->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 140.f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 885.f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 165.f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 910.f, 1e-3f);

    // Scaling the panel (a pulse) scales the badge about the panel's pivot (its top-left corner).
    panel->SetLocalScale(glm::vec3(2.f));
    corners = badge->GetComponent<UIRect>()->GetWorldCorners();
    // Before scaling, the badge's left edge was 140 - 20 = 120 pixels from the pivot and its top
    // 940 - 910 = 30 below it. Both distances double, giving 260 and 880.
    EXPECT_NEAR(corners[0].x, 20.f + 2.f * 120.f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 940.f - 2.f * 30.f, 1e-3f);
}

TEST_F(UiLayout, FollowsParentAndScreenChangesAndOnlyThen)
{
    Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeBox("Panel", canvas->GetGameObject(), {0, 0}, {400, 200});
    GameObject* fill = MakeElement("Fill", panel, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20});
    UIRect* rect = fill->GetComponent<UIRect>();
    EXPECT_EQ(rect->GetSize(), glm::vec2(380, 180));

    // The version stands for the last layout done, so it is read after GetSize has brought the
    // layout up to date.
    const uint64_t version = rect->GetVersion();
    Step(3);
    EXPECT_EQ(rect->GetSize(), glm::vec2(380, 180));
    EXPECT_EQ(rect->GetVersion(), version) << "nothing changed, nothing is laid out again";

    panel->GetComponent<UIRect>()->SetSizeDelta({600, 300});
    // No frame is stepped in between: the child picks up its parent's new size when it is asked.
    EXPECT_EQ(rect->GetSize(), glm::vec2(580, 280));
    EXPECT_NE(rect->GetVersion(), version);

    // A wider screen matched on width keeps the canvas 1080 wide and makes it shorter.
    GameObject* full =
        MakeElement("Full", canvas->GetGameObject(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    SetScreen({1080, 1350});
    EXPECT_EQ(full->GetComponent<UIRect>()->GetSize(), glm::vec2(1080, 1350));
    // 540 pixels for 1080 units is half a pixel per unit, so 1920 pixels of height make 3840
    // units.
    SetScreen({540, 1920});
    EXPECT_EQ(full->GetComponent<UIRect>()->GetSize(), glm::vec2(1080, 3840));
}

TEST_F(UiLayout, MovingTheObjectMovesTheAnchoredPosition)
{
    SetScreen({540, 960});
    Canvas* canvas = MakeCanvas();
    GameObject* marker = MakeBox("Marker", canvas->GetGameObject(), {0, 0}, {50, 50});
    UIRect* rect = marker->GetComponent<UIRect>();
    // Screen canvases live in pixels: a screen position is a world position.
    marker->SetPosition({100.f, 200.f, 0.f});
    // The centre of this screen is pixel (270, 480) and a pixel is two units, so the expected
    // position is (-340, -560).
    EXPECT_NEAR(rect->GetAnchoredPosition().x, (100.f - 270.f) * 2.f, 1e-3f);
    EXPECT_NEAR(rect->GetAnchoredPosition().y, (200.f - 480.f) * 2.f, 1e-3f);
    // A frame must not lay the marker out from an old anchored position and so undo the move.
    Step();
    EXPECT_NEAR(marker->GetPosition().x, 100.f, 1e-3f) << "the layout keeps the moved position";

    rect->SetAnchoredPosition({0, 0});
    EXPECT_NEAR(marker->GetPosition().x, 270.f, 1e-3f);
    EXPECT_NEAR(marker->GetPosition().y, 480.f, 1e-3f);

    // Moved under a corner panel, keeping its place on screen.
    GameObject* corner =
        MakeElement("Corner", canvas->GetGameObject(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    marker->SetParent(corner, true);
    // The marker's anchors are central, so its position now counts from the corner panel's centre
    // at unit (200, 200). Its own centre is at (540, 960), which leaves 340 across.
    EXPECT_NEAR(rect->GetAnchoredPosition().x, 540.f - 100.f - 100.f, 1e-3f);
    Step();
    EXPECT_NEAR(marker->GetPosition().x, 270.f, 1e-3f);
    EXPECT_NEAR(marker->GetPosition().y, 480.f, 1e-3f);
}

TEST_F(UiLayout, RejectsValuesThatAreNotFinite)
{
    Canvas* canvas = MakeCanvas();
    GameObject* box = MakeBox("Box", canvas->GetGameObject(), {10, 0}, {100, 100});
    UIRect* rect = box->GetComponent<UIRect>();
    // The capture has to exist before the two bad calls, since their errors are counted below.
    Log::Capture log;
    // One bad component rejects the whole pair: the valid 1 is not taken over either, and the size
    // stays 100 by 100.
    rect->SetSizeDelta({std::nanf(""), 1.f});
    rect->SetAnchoredPosition({INFINITY, 0.f});
    EXPECT_EQ(rect->GetSize(), glm::vec2(100, 100));
    EXPECT_EQ(rect->GetAnchoredPosition(), glm::vec2(10, 0));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(UiLayout, WorldCanvasPlacesUnitsWithItsTransform)
{
    GameObject* panel = Create("Panel");
    panel->SetLocalPosition({5.f, 2.f, 0.f});
    panel->SetLocalScale(glm::vec3(0.01f));
    auto* canvas = panel->AddComponent<Canvas>();
    canvas->SetMode(CanvasMode::WorldSpace);
    canvas->GetRect()->SetSizeDelta({300, 100});
    GameObject* line = MakeElement("Line", panel, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 40});
    const auto corners = line->GetComponent<UIRect>()->GetWorldCorners();
    // At 0.01 the canvas is 3 by 1 in the world around (5, 2), so it spans x 3.5 to 6.5 and y 1.5
    // to 2.5. The line hangs from the top edge and is 0.4 high, which puts its bottom at 2.1.
    EXPECT_NEAR(corners[0].x, 3.5f, 1e-4f);
    EXPECT_NEAR(corners[0].y, 2.1f, 1e-4f);
    EXPECT_NEAR(corners[2].x, 6.5f, 1e-4f);
    EXPECT_NEAR(corners[2].y, 2.5f, 1e-4f);
}
} // namespace
