// The controllers: the pointer converted into each space, handed to the receiver on the same object
// on touch-down, as offsets while it moves and on touch-up; and the sample receivers.
#include "platform/ui/UiFixture.h"

#include "platform/render/scene/Camera.h"
#include "player/input/InputManager.h"
#include "player/input/InputSamples.h"
#include "player/input/PositionController.h"
#include "player/input/SwipeController.h"
#include "player/input/TapController.h"

#include <cmath>
#include <vector>

using namespace Engine;
using namespace CustomPackages;

namespace
{
constexpr glm::vec2 c_Screen{1080.f, 1920.f};
constexpr float c_Depth = 10.f;

// Implements all three receiver interfaces and writes into shared lists, so one test body can
// check any controller. The one-dimensional swipe values go into x with y and z at zero, and a tap
// is stored as a start.
struct Recorder : Component, ISwipeController, IPositionController, ITapController
{
    std::vector<glm::vec3> m_Starts, m_Moves, m_Ends;

    void OnStartMove(float _Pos) override { m_Starts.push_back({_Pos, 0, 0}); }
    void OnMove(float _Offset) override { m_Moves.push_back({_Offset, 0, 0}); }
    void OnEndMove(float _Pos) override { m_Ends.push_back({_Pos, 0, 0}); }
    void OnStartMove(const glm::vec3& _Pos) override { m_Starts.push_back(_Pos); }
    void OnMove(const glm::vec3& _Offset) override { m_Moves.push_back(_Offset); }
    void OnEndMove(const glm::vec3& _Pos) override { m_Ends.push_back(_Pos); }
    void OnTap(const glm::vec3& _Pos) override { m_Starts.push_back(_Pos); }
};

class InputControllerTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The screen size is static state of Camera, so it is saved here and put back in TearDown;
        // otherwise later tests would run with this one.
        m_CameraScreen = Camera::GetScreenSize();
        Camera::SetScreenSize(c_Screen);
        // Looking along +z from 10 units before the origin, where the controllers stand.
        GameObject* camera = Create("Camera");
        camera->SetPosition({0, 0, -c_Depth});
        // The vertical angle: World takes half of it, 30 degrees, so the two must change together.
        camera->AddComponent<Camera>()->m_FieldOfView = 60.f;
        Create("InputManager")->AddComponent<InputManager>();
    }
    void TearDown() override
    {
        Camera::SetScreenSize(m_CameraScreen);
        UiTest::TearDown();
    }

    // Puts a receiver and a controller on one new object at the origin, which is 10 units in front
    // of the camera. The sensitivity is ignored for a TapController.
    template <class Controller> Recorder* Make(PositionType _Type, float _Sensitivity = 1.f)
    {
        GameObject* object = Create("Controlled");
        Recorder* recorder = object->AddComponent<Recorder>();
        Controller* controller = object->AddComponent<Controller>();
        controller->m_PositionType = _Type;
        // A TapController is never given a sensitivity; if constexpr drops the assignment at
        // compile time, so the template need not find that member there.
        if constexpr (!std::is_same_v<Controller, TapController>)
            controller->m_Sensitivity = _Sensitivity;
        return recorder;
    }

    // The world point of a pixel on the plane 10 units before the camera: half the view is
    // 10 · tan 30° high and that times the aspect wide.
    static glm::vec3 World(glm::vec2 _Pixel)
    {
        // For pixel (270, 480): half the height is 10 · 0.577 = 5.77, both normalized coordinates
        // are -0.5, and the aspect is 0.5625, which gives about (-1.62, -2.89, 0).
        const float halfHeight = c_Depth * std::tan(glm::radians(30.f));
        const glm::vec2 ndc = _Pixel / c_Screen * 2.f - 1.f;
        return {ndc.x * halfHeight * c_Screen.x / c_Screen.y, ndc.y * halfHeight, 0.f};
    }

    glm::ivec2 m_CameraScreen{0};
};

// Compares axis by axis, so a failure shows which coordinate is off.
void ExpectNear(const glm::vec3& _Actual, const glm::vec3& _Expected)
{
    EXPECT_NEAR(_Actual.x, _Expected.x, 1e-3f);
    EXPECT_NEAR(_Actual.y, _Expected.y, 1e-3f);
    EXPECT_NEAR(_Actual.z, _Expected.z, 1e-3f);
}

TEST_F(InputControllerTest, EachControllerConvertsThePointerIntoItsSpace)
{
    enum Kind
    {
        Swipe,
        Position,
        Tap
    };
    struct Case
    {
        Kind kind;
        PositionType type;
        glm::vec3 expected; // for a press at pixel (270, 480)
    };
    const glm::vec3 world = World({270, 480});
    // The percent space differs by controller. For y 480 the position controller gives 480 / 1080
    // = 0.444 and the tap controller 480 / 1920 = 0.25, while x is 270 / 1080 = 0.25 for all
    // three.
    const Case cases[] = {
        {Swipe, PositionType::SCREEN, {270, 0, 0}},
        {Swipe, PositionType::SCREEN_PERCENT, {0.25f, 0, 0}},
        // The world x under the pointer's column at the bottom of the screen: the same x here.
        {Swipe, PositionType::WORLD, {world.x, 0, 0}},
        {Position, PositionType::SCREEN, {270, 480, 0}},
        // Both axes in units of the screen's width.
        {Position, PositionType::SCREEN_PERCENT, {0.25f, 480.f / 1080.f, 0}},
        {Position, PositionType::WORLD, world},
        {Tap, PositionType::SCREEN, {270, 480, 0}},
        {Tap, PositionType::SCREEN_PERCENT, {0.25f, 0.25f, 0}},
        {Tap, PositionType::WORLD, world},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << ToString(c.type));
        Recorder* recorder = c.kind == Swipe      ? Make<SwipeController>(c.type)
                             : c.kind == Position ? Make<PositionController>(c.type)
                                                  : Make<TapController>(c.type);
        Press({270, 480});
        Release({270, 480});
        // An assertion that ends the test, because the next line reads the first element.
        ASSERT_EQ(recorder->m_Starts.size(), 1u);
        ExpectNear(recorder->m_Starts[0], c.expected);
        // Removes this pair so that the next case's press reaches only its own controller.
        Destroy(recorder->GetGameObject());
    }
}

TEST_F(InputControllerTest, MovesAreScaledDifferencesAndTheEndIsThePosition)
{
    // Two objects hear the same pointer, each with its own sensitivity.
    Recorder* swipe = Make<SwipeController>(PositionType::SCREEN, 2.f);
    Recorder* drag = Make<PositionController>(PositionType::SCREEN, 0.5f);
    Press({100, 100});
    // The pointer steps are (60, 40) and then (-10, 60). Swipe doubles x to 120 and -20; drag
    // halves both axes to (30, 20) and (-5, 30).
    Move({160, 140});
    Move({150, 200});
    // Released where the pointer already is, which adds no fourth move.
    Release({150, 200});

    // The press frame moves by nothing; then twice (or half) each step.
    ASSERT_EQ(swipe->m_Moves.size(), 3u);
    EXPECT_EQ(swipe->m_Moves[0].x, 0.f);
    EXPECT_EQ(swipe->m_Moves[1].x, 120.f);
    EXPECT_EQ(swipe->m_Moves[2].x, -20.f);
    ASSERT_EQ(swipe->m_Ends.size(), 1u);
    // The end is the plain pixel position: sensitivity scales offsets only, so this is 150 and not
    // 300.
    EXPECT_EQ(swipe->m_Ends[0].x, 150.f);

    ASSERT_EQ(drag->m_Moves.size(), 3u);
    EXPECT_EQ(drag->m_Moves[1], glm::vec3(30, 20, 0));
    EXPECT_EQ(drag->m_Moves[2], glm::vec3(-5, 30, 0));
    ASSERT_EQ(drag->m_Ends.size(), 1u);
    EXPECT_EQ(drag->m_Ends[0], glm::vec3(150, 200, 0));
}

TEST_F(InputControllerTest, TheDepthIsMeasuredAlongTheCameraAxis)
{
    GameObject* object = Create("Controlled");
    object->SetPosition({3, -2, 5});
    auto* controller = object->AddComponent<TapController>();
    // From z -10 to z 5 is 15 along the axis. The straight distance to the object would be √(15² +
    // 3² + 2²), about 15.4, so the sideways offset must not count.
    EXPECT_FLOAT_EQ(controller->GetDepth(), c_Depth + 5.f);
}

TEST_F(InputControllerTest, SampleReceiversMoveTheirObjects)
{
    GameObject* tapped = Create("Tapped");
    tapped->AddComponent<Player_Tap>();
    tapped->AddComponent<TapController>()->m_PositionType = PositionType::WORLD;
    GameObject* swiped = Create("Swiped");
    swiped->SetPosition({1, 2, 0});
    swiped->AddComponent<Player_Swipe>();
    swiped->AddComponent<SwipeController>()->m_Sensitivity = 0.01f;

    Press({270, 480});
    Move({370, 900});
    Release({370, 900});
    // The object stays where the press was, although the pointer then moved on and was released
    // elsewhere.
    ExpectNear(tapped->GetPosition(), World({270, 480}));
    // The swipe of 100 pixels times 0.01 moves x by 1, from 1 to 2. The 420 pixels upwards leave y
    // at 2.
    ExpectNear(swiped->GetPosition(), {2, 2, 0});
}

} // namespace
