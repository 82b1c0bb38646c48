/*
 * Drives a button with simulated pointer input and checks which events it raises, how it looks and
 * whether the UI claims the touch. The fixture builds a small hierarchy, and its handlers append
 * each event as a word to one string, so comparing that string checks both order and count. Tests
 * move the pointer through helpers and then compare the string, the button state and the tint.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace Engine;
using namespace Engine::UI;

namespace
{
constexpr glm::vec2 c_OnButton{540.f, 960.f};
constexpr glm::vec2 c_OffButton{100.f, 100.f};

class UiButton : public UiTest
{
protected:
    // Builds canvas, then fade group, then button, then label, each the parent of the next, so
    // that the group's state can reach the button and a touch on the label has to find its way up
    // to it.
    void SetUp() override
    {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        m_Group = MakeElement<FadeGroup>("Screen", canvas->GetGameObject(), {0, 0}, {1, 1}, {.5f, .5f},
                                         {0, 0}, {0, 0});
        GameObject* object = MakeBox<Image, Button>("Play", m_Group, {0, 0}, {300, 150});
        // The label over the button is what the finger touches; the button still answers.
        MakeElement<Text>("Label", object, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
        m_Button = object->GetComponent<Button>();
        m_Subscriptions += m_Button->onPress.Subscribe([this] { m_Events += "press "; });
        m_Subscriptions += m_Button->onRelease.Subscribe([this] { m_Events += "release "; });
        m_Subscriptions += m_Button->onClick.Subscribe([this] { m_Events += "click "; });
    }

    GameObject* m_Group = nullptr;
    Button* m_Button = nullptr;
    std::string m_Events;
    // Declared after m_Events, so C++ destroys it first, before the string the handlers append to.
    Subscriptions m_Subscriptions;
};

TEST_F(UiButton, APressReleasedOnTheButtonClicks)
{
    // Input is fed by hand here, so the test can look between ProcessInput and Step, when the
    // press is known but not yet reported.
    Input::BeginFrame();
    Input::PointerPressed(c_OnButton);
    ProcessInput();
    EXPECT_EQ(m_Events, "") << "events wait for the button's update in the frame";
    Step();
    EXPECT_EQ(m_Events, "press ");
    EXPECT_TRUE(m_Button->IsPressed());
    EXPECT_TRUE(PointerStartedOverUI());

    Move(c_OnButton + glm::vec2(20.f, 10.f));
    Release(c_OnButton + glm::vec2(20.f, 10.f));
    EXPECT_EQ(m_Events, "press release click ");
    EXPECT_FALSE(m_Button->IsPressed());
    EXPECT_TRUE(PointerStartedOverUI()) << "through the release frame";
    Move(c_OffButton);
    EXPECT_FALSE(PointerStartedOverUI());
}

TEST_F(UiButton, SlidingOffOrOntoTheButtonDoesNotClick)
{
    Press(c_OnButton);
    Move(c_OffButton);
    Release(c_OffButton);
    EXPECT_EQ(m_Events, "press release ");

    m_Events.clear();
    // This press starts off the button, so sliding onto it later raises nothing, not even a
    // release.
    Press(c_OffButton);
    EXPECT_FALSE(PointerStartedOverUI());
    Move(c_OnButton);
    Release(c_OnButton);
    EXPECT_EQ(m_Events, "");

    // Coming back onto the button before letting go still clicks.
    Press(c_OnButton);
    Move(c_OffButton);
    Move(c_OnButton);
    Release(c_OnButton);
    EXPECT_EQ(m_Events, "press release click ");
}

TEST_F(UiButton, AButtonThatIsNotInteractableTakesTheTouchButDoesNotAnswer)
{
    m_Button->SetInteractable(false);
    Press(c_OnButton);
    Release(c_OnButton);
    EXPECT_EQ(m_Events, "");
    EXPECT_TRUE(PointerStartedOverUI());
    EXPECT_FALSE(m_Button->IsPressed());

    m_Button->SetInteractable(true);
    // The button's own flag is back on, so only the group can be blocking it.
    m_Group->GetComponent<FadeGroup>()->SetInteractable(false);
    Press(c_OnButton);
    Release(c_OnButton);
    EXPECT_EQ(m_Events, "") << "a group above that is not interactable";

    // The screen becoming non-interactable during the press (a fade starting) cancels the click.
    m_Group->GetComponent<FadeGroup>()->SetInteractable(true);
    // The log is still empty from the blocked presses, so it needs no clearing. The release is
    // still reported, which keeps press and release paired.
    Press(c_OnButton);
    m_Group->GetComponent<FadeGroup>()->SetInteractable(false);
    Release(c_OnButton);
    EXPECT_EQ(m_Events, "press release ");
}

TEST_F(UiButton, TintsItsGraphicAndPressesDown)
{
    Graphic* image = m_Button->GetTargetGraphic();
    ASSERT_EQ(image, m_Button->GetGameObject()->GetComponent<Image>());
    Step();
    EXPECT_EQ(image->GetTint(), glm::vec4(1.f));

    Press(c_OnButton);
    Step(10);
    EXPECT_EQ(image->GetTint(), glm::vec4(0.784f, 0.784f, 0.784f, 1.f));
    // At rest the button reaches 150 to each side of its centre; at 0.92 it reaches 138, so the
    // point 145 to the right now misses.
    EXPECT_FLOAT_EQ(m_Button->GetVisualScale(), 0.92f);
    // Pressed-down buttons are drawn, and hit, smaller around their pivot.
    EXPECT_EQ(Raycast(c_OnButton + glm::vec2(145.f, 0.f)).m_Button, nullptr);

    // Sliding off restores the resting look while the pointer is still held.
    Move(c_OffButton);
    Step(10);
    EXPECT_EQ(image->GetTint(), glm::vec4(1.f));
    EXPECT_FLOAT_EQ(m_Button->GetVisualScale(), 1.f);
    Release(c_OffButton);

    m_Group->GetComponent<FadeGroup>()->SetInteractable(false);
    Step();
    EXPECT_EQ(image->GetTint(), glm::vec4(0.784f, 0.784f, 0.784f, 0.5f));
}

TEST_F(UiButton, AClickMayDestroyTheButton)
{
    // Release is raised before click, so the button is gone when the click would come. After that
    // m_Button dangles, and the rest of the test must not use it.
    Subscription destroy = m_Button->onRelease.Subscribe([this] { Destroy(m_Button->GetGameObject()); });
    Press(c_OnButton);
    Release(c_OnButton);
    EXPECT_EQ(m_Events, "press release ") << "no click from a destroyed button";
    Press(c_OnButton);
    Release(c_OnButton);
    EXPECT_FALSE(IsPointerOverUI());
}

TEST_F(UiButton, LosingThePointerWithoutAReleaseEndsThePress)
{
    Press(c_OnButton);
    // The frame starts with nothing held and no release (the window lost the pointer).
    Input::BeginFrame();
    // No Frame runs before the next BeginFrame, so the button never sees this release and must end
    // the press by itself.
    Input::PointerReleased(c_OnButton);
    Input::BeginFrame();
    Frame();
    EXPECT_EQ(m_Events, "press release ");
    EXPECT_FALSE(m_Button->IsPressed());
    EXPECT_FALSE(PointerStartedOverUI());
}
} // namespace
