// The touch source: down, touch and up events from the pointer; touches that start on UI ignored
// whole (while the joystick still takes them); disabled inputs frozen.
#include "platform/ui/UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/input/InputManager.h"
#include "player/input/VisualJoystick.h"

#include <string>

using namespace Engine;
using CustomPackages::InputManager;

namespace
{
constexpr glm::vec2 c_OnButton{900.f, 1700.f};
constexpr glm::vec2 c_OffButton{540.f, 600.f};

class InputManagerTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        GameObject* canvas = MakeCanvas()->GetGameObject();
        // Box positions count from the screen's centre, (540, 960), so the offset is (360, 740).
        // The button covers x 820 to 980 and y 1620 to 1780, well away from c_OffButton.
        MakeBox<UI::Image, UI::Button>("ZoomButton", canvas, c_OnButton - glm::vec2(540, 960), {160, 160});
        m_Input = Create("InputManager")->AddComponent<InputManager>();
        // One letter per event in a single string, so one comparison checks both the number of
        // events and their order.
        m_Subscriptions += m_Input->OnTouchDown.Subscribe([this] { m_Events += "D"; });
        m_Subscriptions += m_Input->OnTouch.Subscribe([this] { m_Events += "T"; });
        m_Subscriptions += m_Input->OnTouchUp.Subscribe([this] { m_Events += "U"; });
    }

    InputManager* m_Input = nullptr;
    std::string m_Events;
    // Declared last and so destroyed first: the callbacks write to m_Events through this.
    Subscriptions m_Subscriptions;
};

TEST_F(InputManagerTest, ATouchRaisesDownTouchEachHeldFrameAndUp)
{
    Press(c_OffButton);
    EXPECT_EQ(m_Events, "DT") << "the press frame raises the touch too";
    EXPECT_TRUE(m_Input->IsTouching());
    Move(c_OffButton + glm::vec2(10, 0));
    Frame(); // held without moving
    // One T each for the press, the move and the frame without movement.
    EXPECT_EQ(m_Events, "DTTT");
    EXPECT_EQ(m_Input->GetTouchPosition(), glm::vec3(c_OffButton + glm::vec2(10, 0), 0.f));
    Release(c_OffButton);
    // The release frame raises only the up event, with no further touch.
    EXPECT_EQ(m_Events, "DTTTU");
    EXPECT_FALSE(m_Input->IsTouching());
    Frame();
    EXPECT_EQ(m_Events, "DTTTU");
}

TEST_F(InputManagerTest, ATouchThatStartsOnAButtonRaisesNothingButMovesTheJoystick)
{
    GameObject* area =
        MakeElement("Area", Create("JoystickCanvas"), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Places the joystick's full-screen area behind the button, so the press lands on the button
    // first.
    area->GetParent()->AddComponent<UI::Canvas>()->SetSortOrder(-1);
    auto* base = MakeBox("Base", area, {0, -600}, {300, 300})->GetComponent<UI::UIRect>();
    auto* joystick = area->AddComponent<CustomPackages::VisualJoystick>();
    // Linked before the first step, because the joystick takes its rest position from this element
    // when it is created.
    joystick->m_ContainerTr = base;
    Step();

    Press(c_OnButton);
    EXPECT_TRUE(joystick->IsTouching()) << "the joystick takes presses on buttons too";
    Move(c_OffButton); // the finger slides off the button
    // The pointer is off the UI from here on, yet no event may follow: the press decides for the
    // whole touch, up to its release.
    EXPECT_FALSE(m_Input->IsPointerOverUIObject());
    Move(c_OffButton + glm::vec2(0, 50));
    Release(c_OffButton);
    EXPECT_EQ(m_Events, "");
    EXPECT_FALSE(m_Input->IsTouching());

    // The next touch, off the buttons, is heard.
    Press(c_OffButton);
    Release(c_OffButton);
    EXPECT_EQ(m_Events, "DTU");
}

TEST_F(InputManagerTest, DisabledInputsRaiseNothingAndKeepTheLastPosition)
{
    Press(c_OffButton);
    EXPECT_EQ(m_Input->GetTouchPosition(), glm::vec3(c_OffButton, 0.f)) << "read while enabled";
    // Switched off in the middle of a touch, so the release below raises no U and the touch still
    // reads as held.
    m_Input->EnableInputs(false);
    Move(c_OffButton + glm::vec2(200, 0));
    Release(c_OffButton + glm::vec2(200, 0));
    EXPECT_EQ(m_Events, "DT");
    EXPECT_EQ(m_Input->GetTouchPosition(), glm::vec3(c_OffButton, 0.f));
    EXPECT_TRUE(m_Input->IsTouching()) << "the state is frozen";

    // A position set by hand is accepted while inputs are disabled and is what the getter then
    // returns.
    m_Input->SetTouchPosition({1, 2, 0});
    EXPECT_EQ(m_Input->GetTouchPosition(), glm::vec3(1, 2, 0));
    m_Input->EnableInputs(true);
    // Enabling drops the position set by hand at once: without a frame in between, the getter
    // gives the pointer's own place, (740, 600).
    EXPECT_EQ(m_Input->GetTouchPosition(), glm::vec3(c_OffButton + glm::vec2(200, 0), 0.f));
}

} // namespace
