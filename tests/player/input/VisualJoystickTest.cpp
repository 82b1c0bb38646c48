// The joystick's rules: presses inside and outside the amplitude, the dead zone, dragging past the
// rim, release, focus loss and pause, the desktop keys, and the scripted knob the astronaut's tests use.
#include "platform/ui/UiFixture.h"

#include "player/input/VisualJoystick.h"

using namespace Engine;
using CustomPackages::VisualJoystick;

namespace
{
constexpr float c_Amplitude = 150.f;
constexpr float c_DeadZone = 20.f;
// The base rests at the anchor a quarter up the screen: pixel (540, 480) on the 1080 × 1920 screen.
constexpr glm::vec2 c_Rest{540.f, 480.f};

class VisualJoystickTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        UI::Canvas* canvas = MakeCanvas();
        GameObject* area =
            MakeElement("Area", canvas->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        GameObject* base =
            MakeElement("Base", area, {0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
        GameObject* knob = MakeBox("Knob", base, {0, 0}, {120, 120});
        m_Base = base->GetComponent<UI::UIRect>();
        m_Knob = knob->GetComponent<UI::UIRect>();
        m_Joystick = area->AddComponent<VisualJoystick>();
        m_Joystick->m_Amplitude = c_Amplitude;
        m_Joystick->m_DeadZone = c_DeadZone;
        m_Joystick->m_ContainerTr = m_Base;
        m_Joystick->m_DotTr = m_Knob;
        // The joystick takes its rest position on creation.
        Step();
    }
    void TearDown() override
    {
        for (const char* key : {"Right", "Up"})
            Input::KeyChanged(key, false);
        UiTest::TearDown();
    }

    void ExpectIdle()
    {
        EXPECT_FALSE(m_Joystick->IsTouching());
        EXPECT_EQ(m_Joystick->GetJoystickPosition(), glm::vec2(0.f));
        EXPECT_EQ(m_Joystick->GetJoystickDirection(), glm::vec2(0.f));
        EXPECT_EQ(m_Base->GetAnchoredPosition(), glm::vec2(0.f));
        EXPECT_EQ(m_Knob->GetAnchoredPosition(), glm::vec2(0.f));
    }

    VisualJoystick* m_Joystick = nullptr;
    UI::UIRect* m_Base = nullptr;
    UI::UIRect* m_Knob = nullptr;
};

struct PressCase
{
    const char* name;
    glm::vec2 offset; // from the rest position, canvas units = pixels here
    glm::vec2 base;   // the base's anchored position after the press frame
    glm::vec2 knob;
    glm::vec2 position;
    glm::vec2 direction;
};

TEST_F(VisualJoystickTest, APressSteersNearTheBaseAndMovesTheBaseFartherAway)
{
    const PressCase cases[] = {
        {"inside", {90, 0}, {0, 0}, {90, 0}, {0.6f, 0}, {1, 0}},
        {"inside, diagonal", {-60, 80}, {0, 0}, {-60, 80}, {-0.4f, 0.5333333f}, {-0.6f, 0.8f}},
        // Inside the dead zone the knob still moves and the position is not zero.
        {"dead zone", {0, -15}, {0, 0}, {0, -15}, {0, -0.1f}, {0, 0}},
        // The comparison is strictly less: exactly on the amplitude counts as outside.
        {"on the amplitude", {0, 150}, {0, 150}, {0, 0}, {0, 0}, {0, 0}},
        {"outside", {300, 200}, {300, 200}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const PressCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Press(c_Rest + c.offset);
        EXPECT_TRUE(m_Joystick->IsTouching());
        EXPECT_EQ(m_Base->GetAnchoredPosition(), c.base);
        EXPECT_NEAR(m_Knob->GetAnchoredPosition().x, c.knob.x, 1e-3f);
        EXPECT_NEAR(m_Knob->GetAnchoredPosition().y, c.knob.y, 1e-3f);
        EXPECT_NEAR(m_Joystick->GetJoystickPosition().x, c.position.x, 1e-5f);
        EXPECT_NEAR(m_Joystick->GetJoystickPosition().y, c.position.y, 1e-5f);
        EXPECT_NEAR(m_Joystick->GetJoystickDirection().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(m_Joystick->GetJoystickDirection().y, c.direction.y, 1e-5f);
        Release(c_Rest + c.offset);
        ExpectIdle();
    }
}

TEST_F(VisualJoystickTest, AMovedBaseSteersFromWhereItLanded)
{
    Press(c_Rest + glm::vec2(0, 400));
    Move(c_Rest + glm::vec2(0, 400 - 75));
    EXPECT_EQ(m_Base->GetAnchoredPosition(), glm::vec2(0, 400));
    EXPECT_NEAR(m_Joystick->GetJoystickPosition().y, -0.5f, 1e-5f);
    EXPECT_EQ(m_Joystick->GetJoystickDirection(), glm::vec2(0, -1));
}

TEST_F(VisualJoystickTest, DraggingPastTheRimPullsTheBaseAndAReleaseReturnsIt)
{
    Press(c_Rest);
    EXPECT_EQ(m_Joystick->GetJoystickPosition(), glm::vec2(0.f));
    Move(c_Rest + glm::vec2(400, 0));
    // The finger stays on the rim: the base follows by the distance past it.
    EXPECT_EQ(m_Base->GetAnchoredPosition(), glm::vec2(250, 0));
    EXPECT_EQ(m_Knob->GetAnchoredPosition(), glm::vec2(c_Amplitude, 0));
    EXPECT_EQ(m_Joystick->GetJoystickPosition(), glm::vec2(1, 0));
    EXPECT_EQ(m_Joystick->GetJoystickDirection(), glm::vec2(1, 0));
    // Back towards the dragged base: steering is measured from where it is now.
    Move(c_Rest + glm::vec2(250, 30));
    EXPECT_EQ(m_Base->GetAnchoredPosition(), glm::vec2(250, 0));
    EXPECT_NEAR(m_Joystick->GetJoystickPosition().y, 0.2f, 1e-5f);
    Release(c_Rest + glm::vec2(250, 30));
    ExpectIdle();
}

TEST_F(VisualJoystickTest, LosingFocusOrPausingMidDragLeavesItIdle)
{
    for (bool pause : {false, true})
    {
        SCOPED_TRACE(pause ? "pause" : "focus");
        Press(c_Rest);
        Move(c_Rest + glm::vec2(-500, 0));
        ASSERT_TRUE(m_Joystick->IsTouching());
        if (pause)
            m_Scene.SendApplicationPause(true);
        else
            m_Scene.SendApplicationFocus(false);
        ExpectIdle();
        Input::ReleaseAll();
        Frame();
        ExpectIdle();
    }
}

TEST_F(VisualJoystickTest, HeldKeysPushTheKnobToTheRimWhileNoFingerHoldsIt)
{
    Input::KeyChanged("Right", true);
    Input::KeyChanged("Up", true);
    Frame();
    const float diagonal = std::sqrt(0.5f);
    EXPECT_FALSE(m_Joystick->IsTouching());
    EXPECT_NEAR(m_Joystick->GetJoystickPosition().x, diagonal, 1e-5f);
    EXPECT_NEAR(m_Joystick->GetJoystickDirection().y, diagonal, 1e-5f);
    EXPECT_NEAR(m_Knob->GetAnchoredPosition().x, diagonal * c_Amplitude, 1e-3f);

    // A finger takes over from the keys.
    Press(c_Rest + glm::vec2(0, -30));
    EXPECT_EQ(m_Joystick->GetJoystickDirection(), glm::vec2(0, -1));
    Release(c_Rest + glm::vec2(0, -30));
    Frame();
    EXPECT_NEAR(m_Joystick->GetJoystickPosition().x, diagonal, 1e-5f) << "the keys are still held";

    Input::KeyChanged("Right", false);
    Input::KeyChanged("Up", false);
    Frame();
    ExpectIdle();
}

TEST_F(VisualJoystickTest, AScriptedKnobStaysUntilANewPress)
{
    m_Joystick->SetKnob(true, {0, 2});
    Step(3);
    EXPECT_TRUE(m_Joystick->IsTouching());
    EXPECT_EQ(m_Joystick->GetJoystickPosition(), glm::vec2(0, 1));
    EXPECT_EQ(m_Knob->GetAnchoredPosition(), glm::vec2(0, c_Amplitude));
    m_Joystick->SetKnob(false, {0, 0});
    Step();
    ExpectIdle();
}

TEST_F(VisualJoystickTest, AJoystickWithoutItsElementsGivesNothing)
{
    auto* bare = Create("Bare")->AddComponent<VisualJoystick>();
    Press(c_Rest + glm::vec2(50, 0));
    EXPECT_FALSE(bare->IsTouching());
    EXPECT_EQ(bare->GetJoystickPosition(), glm::vec2(0.f));
    Release(c_Rest);

    // The amplitude divides every offset.
    bare->m_Amplitude = 0.f;
    EXPECT_NE(bare->Validate(), "");
}

} // namespace
