/*
 * Checks which graphic a pointer position lands on when images overlap, sit in fade groups, are
 * switched off, are turned or scaled, or belong to a world canvas. The tests share one tree: a
 * full-screen back image, and a smaller front image inside two nested groups, so a touch the front
 * one misses shows up as a hit on the back one. Positions go straight to Raycast, without a press.
 * The world canvas test must also call Render before its first raycast, since that is where the
 * camera is handed over.
 */
#include "UiFixture.h"

#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace Engine;
using namespace Engine::UI;

namespace
{
// The reference screen: canvas units are pixels, the centre is (540, 960).
constexpr glm::vec2 c_Centre{540.f, 960.f};

// Front covers x 440 to 640 and y 860 to 1060 of the screen. Back is created before Outer, so it
// is the earlier sibling and lies beneath the groups.
class UiHitTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_Canvas = MakeCanvas();
        m_Back =
            MakeElement<Image>("Back", m_Canvas->GetGameObject(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
        m_Outer = MakeBox<FadeGroup>("Outer", m_Canvas->GetGameObject(), {0, 0}, {600, 600});
        m_Inner = MakeBox<FadeGroup>("Inner", m_Outer, {0, 0}, {400, 400});
        m_Front = MakeBox<Image>("Front", m_Inner, {0, 0}, {200, 200});
    }

    // Null means that nothing was hit, which keeps a complete miss apart from a hit on Back.
    Graphic* HitAt(glm::vec2 _Pointer) { return Raycast(_Pointer).m_Graphic; }
    Graphic* Back() { return m_Back->GetComponent<Image>(); }
    Graphic* Front() { return m_Front->GetComponent<Image>(); }

    Canvas* m_Canvas = nullptr;
    GameObject* m_Back = nullptr;
    GameObject* m_Outer = nullptr;
    GameObject* m_Inner = nullptr;
    GameObject* m_Front = nullptr;
};

TEST_F(UiHitTest, TheTopmostGraphicUnderThePointerTakesTheTouch)
{
    EXPECT_EQ(HitAt(c_Centre), Front());
    // x is 690 here, past Front's edge at 640 but still within both groups, which reach 740 and
    // 840. The groups take no touch themselves, so it falls to Back.
    EXPECT_EQ(HitAt(c_Centre + glm::vec2(150.f, 0.f)), Back()) << "outside the front image";
    // Edges: the left one is inside, the right one outside.
    EXPECT_EQ(HitAt(c_Centre - glm::vec2(100.f, 0.f)), Front());
    EXPECT_EQ(HitAt(c_Centre + glm::vec2(100.f, 0.f)), Back());

    // A later sibling is drawn over an earlier one.
    GameObject* cover = MakeBox<Image>("Cover", m_Canvas->GetGameObject(), {0, 0}, {50, 50});
    // Cover is a later sibling of Outer, so it beats Front although Front is nested deeper.
    EXPECT_EQ(HitAt(c_Centre), cover->GetComponent<Image>());

    // A canvas of a higher order is on top whatever was created first.
    Canvas* popup = MakeCanvas("Popup", 5);
    GameObject* dialog = MakeBox<Text>("Dialog", popup->GetGameObject(), {0, 0}, {100, 100});
    Canvas* under = MakeCanvas("Under", -1);
    MakeBox<Image>("Shade", under->GetGameObject(), {0, 0}, {1000, 1000});
    // Under is created last and its shade covers the centre too, but the orders 5, 0 and -1 decide
    // before creation does.
    EXPECT_EQ(HitAt(c_Centre), dialog->GetComponent<Text>());
}

struct GroupCase
{
    const char* m_Name;
    float m_OuterAlpha;
    bool m_OuterBlocks;
    float m_InnerAlpha;
    bool m_InnerBlocks;
    bool m_FrontTakesIt;
};

// One group that lets touches through, or one alpha of 0, is enough to lose Front. The last row
// multiplies to an alpha of only 0.02 and still takes the touch.
const GroupCase c_GroupCases[] = {
    {"both blocking", 1.f, true, 1.f, true, true},
    {"inner lets through", 1.f, true, 1.f, false, false},
    {"outer lets through", 1.f, false, 1.f, true, false},
    {"outer invisible", 0.f, true, 1.f, true, false},
    {"inner invisible", 1.f, true, 0.f, true, false},
    {"faint but visible", 0.1f, true, 0.2f, true, true},
};

class UiGroupTable : public UiHitTest, public ::testing::WithParamInterface<GroupCase>
{
};

TEST_P(UiGroupTable, FadeGroupsDecideWhetherTouchesPassThrough)
{
    const GroupCase& c = GetParam();
    m_Outer->GetComponent<FadeGroup>()->SetAlpha(c.m_OuterAlpha);
    m_Outer->GetComponent<FadeGroup>()->SetBlocksRaycasts(c.m_OuterBlocks);
    m_Inner->GetComponent<FadeGroup>()->SetAlpha(c.m_InnerAlpha);
    m_Inner->GetComponent<FadeGroup>()->SetBlocksRaycasts(c.m_InnerBlocks);
    // Back lies outside both groups, so it is what a touch passing through them reaches.
    EXPECT_EQ(HitAt(c_Centre), c.m_FrontTakesIt ? Front() : Back());
}

INSTANTIATE_TEST_SUITE_P(Ui, UiGroupTable, ::testing::ValuesIn(c_GroupCases),
                         [](const auto& _Info)
                         {
                             // GoogleTest accepts no spaces in these names, so "faint but visible"
                             // becomes "faint_but_visible". Only spaces are replaced, so a new
                             // row's name must hold nothing but letters, digits and spaces, and
                             // must be unique.
                             std::string name = _Info.param.m_Name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

TEST_F(UiHitTest, HiddenOrSwitchedOffPartsTakeNoTouch)
{
    Front()->SetRaycastTarget(false);
    EXPECT_EQ(HitAt(c_Centre), Back());
    // Each switch is put back before the next one is tried, so that a miss has a single cause.
    Front()->SetRaycastTarget(true);

    Front()->SetEnabled(false);
    EXPECT_EQ(HitAt(c_Centre), Back());
    Front()->SetEnabled(true);

    // Front itself stays active; it is lost because its parent is not.
    m_Inner->SetActive(false);
    EXPECT_EQ(HitAt(c_Centre), Back());
    m_Inner->SetActive(true);

    // A switched-off group counts for nothing.
    m_Inner->GetComponent<FadeGroup>()->SetBlocksRaycasts(false);
    // With blocking off alone the touch would go to Back, as in the "inner lets through" row.
    // Hitting Front shows that the disabled component's setting is ignored.
    m_Inner->GetComponent<FadeGroup>()->SetEnabled(false);
    EXPECT_EQ(HitAt(c_Centre), Front());

    // A graphic of no colour at all still takes touches (a touch catcher).
    Front()->SetColour({0, 0, 0, 0});
    EXPECT_EQ(HitAt(c_Centre), Front());

    m_Canvas->GetGameObject()->SetActive(false);
    EXPECT_EQ(HitAt(c_Centre), nullptr);
    // IsPointerOverUI takes no position, so the pointer has to be put there through Input first.
    Input::PointerMoved(c_Centre);
    EXPECT_FALSE(IsPointerOverUI());
    m_Canvas->GetGameObject()->SetActive(true);
    // The pointer has not moved since, so the new answer comes from the canvas alone.
    EXPECT_TRUE(IsPointerOverUI());
}

TEST_F(UiHitTest, FollowsRotatedAndScaledElements)
{
    // A thin bar turned a quarter turn stands upright.
    GameObject* bar = MakeBox<Image>("Bar", m_Canvas->GetGameObject(), {0, 0}, {400, 20});
    bar->SetLocalRotation(EulerDegrees({0.f, 0.f, 90.f}));
    // Upright, the bar reaches 200 up and down but only 10 to each side, so 150 up hits it and 150
    // to the right misses.
    EXPECT_EQ(HitAt(c_Centre + glm::vec2(0.f, 150.f)), bar->GetComponent<Image>());
    EXPECT_EQ(HitAt(c_Centre + glm::vec2(150.f, 0.f)), Back());

    // The identity rotation, w first. Halving the width then leaves 100 to each side, so 90 is
    // inside and 110 outside.
    bar->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    bar->SetLocalScale({0.5f, 1.f, 1.f});
    EXPECT_EQ(HitAt(c_Centre + glm::vec2(90.f, 0.f)), bar->GetComponent<Image>());
    EXPECT_EQ(HitAt(c_Centre + glm::vec2(110.f, 0.f)), Back());
}

TEST_F(UiHitTest, WorldCanvasesAreHitThroughTheCamera)
{
    // Back fills the screen canvas and would otherwise take the touches meant to miss the panel.
    m_Canvas->GetGameObject()->SetActive(false);
    GameObject* panel = Create("Panel");
    panel->SetLocalPosition({0.f, 0.f, 10.f});
    panel->SetLocalScale(glm::vec3(0.01f));
    auto* canvas = panel->AddComponent<Canvas>();
    canvas->SetMode(CanvasMode::WorldSpace);
    canvas->GetRect()->SetSizeDelta({200, 100});
    GameObject* button =
        MakeElement<Image, Button>("Upgrade", panel, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});

    CameraView camera; // at the origin, looking along +z
    camera.m_ScreenSize = Input::GetScreenSize();
    // Raycast is given no camera, so this call has to come first to supply the view and the screen
    // size.
    UI::Render(camera, glm::ivec2(camera.m_ScreenSize));
    const glm::vec3 onScreen = camera.WorldToScreenPoint({0.5f, 0.2f, 10.f});
    const glm::vec2 pointer(onScreen);
    RaycastHit hit = Raycast(pointer);
    EXPECT_EQ(hit.m_Graphic, button->GetComponent<Image>());
    EXPECT_EQ(hit.m_Button, button->GetComponent<Button>());
    EXPECT_TRUE(hit.m_Interactable);

    // The canvas is 200 by 100 units at a scale of 0.01, so it spans x -1 to 1 in the world and
    // 1.5 lies beside it.
    const glm::vec3 beside = camera.WorldToScreenPoint({1.5f, 0.f, 10.f});
    EXPECT_EQ(HitAt(glm::vec2(beside)), nullptr);

    // Behind the camera nothing is hit.
    panel->SetLocalPosition({0.f, 0.f, -10.f});
    // The line through this pixel, drawn backwards, would still cross the panel, so only its being
    // behind the camera rules out a hit.
    EXPECT_EQ(HitAt(pointer), nullptr);
}
} // namespace
