/*
 * Plays the game camera through its phases in fixed 1/50 s frames and compares its position with
 * values that follow from the times. The fixture builds the scene and stops one frame into the
 * main menu; the pan, zoom, desk and launch tests then go through the start transition with
 * EnterGame. A phase change or a direct call sets the camera moving, and its getters, events and
 * callbacks are read back. Each wait has to land inside the hold, glide or blend it checks, so
 * waits and durations must change together.
 */
#include "SceneFixture.h"

#include "camera/FollowCamera.h"
#include "camera/MainCamera.h"
#include "frame/FSMManager.h"
#include "goals/Level.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/render/scene/Camera.h"
#include "player/Player.h"

#include <vector>

using namespace Engine;

namespace
{
constexpr float c_Dt = 1.f / 50.f;

void ExpectNear(const glm::vec3& _A, const glm::vec3& _B, float _Tolerance = 1e-3f)
{
    EXPECT_NEAR(_A.x, _B.x, _Tolerance);
    EXPECT_NEAR(_A.y, _B.y, _Tolerance);
    EXPECT_NEAR(_A.z, _B.z, _Tolerance);
}
} // namespace

// The phase holder, a level with its ship, the astronaut and the camera, with linear curves so
// positions along a glide or a blend can be read off the time.
class MainCameraTest : public SceneTest
{
protected:
    FSMManager* m_Fsm = nullptr;
    MainCamera* m_Cam = nullptr;
    GameObject* m_Ship = nullptr;
    GameObject* m_Player = nullptr;
    const glm::vec3 m_Offset{0.f, 10.f, -6.f};

    void SetUp() override
    {
        m_Scene.BeginBatch();
        m_Fsm = Create("FSMManager")->AddComponent<FSMManager>();
        GameObject* level = Create("Level");
        m_Ship = Create("SpaceShip", level);
        m_Ship->SetPosition({10.f, 0.f, 20.f});
        level->AddComponent<Level>()->m_SpaceShip = m_Ship;
        m_Player = Create("Astronaut", level);
        m_Player->AddComponent<Player>();
        GameObject* camera = Create("MainCamera");
        camera->AddComponent<Camera>();
        m_Cam = camera->AddComponent<MainCamera>();
        m_Cam->m_InGameOffset = m_Offset;
        m_Cam->m_StartTransitionDuration = 1.f;
        m_Cam->m_StartTransitionCurve = AnimationCurve::Linear(0, 0, 1, 1);
        m_Cam->m_ZoomCurve = AnimationCurve::Linear(0, 0, 1, 1);
        m_Cam->m_DeskCurve = AnimationCurve::Linear(0, 0, 1, 1);
        m_Cam->m_DeskDuration = 1.f;
        m_Scene.EndBatch();
        Step(1, c_Dt); // MAIN_MENU
    }

    // Rounds to the nearest whole frame: 0.3 / 0.02 may come out just under 15 as a float, and a
    // plain cast would then run 14. Adding 0.5 rounds correctly for positive times only.
    void StepFor(float _Seconds) { Step(int(_Seconds / c_Dt + 0.5f), c_Dt); }
    glm::vec3 CamPos() const { return m_Cam->GetGameObject()->GetPosition(); }
    // Runs 110 frames, 0.2 s more than the start transition's 0.5 s hold, 1 s glide and 0.5 s
    // hold, so a longer m_StartTransitionDuration in SetUp needs a longer wait here.
    void EnterGame()
    {
        m_Fsm->ChangePhase(GamePhase::START_TRANSITION);
        StepFor(2.2f);
        ASSERT_EQ(m_Fsm->CurrentPhase, GamePhase::GAME);
    }
};

TEST_F(MainCameraTest, StartGlideHoldsOnTheShipGlidesHoldsThenEntersGame)
{
    ExpectNear(CamPos(), m_Ship->GetPosition() + m_Offset); // the menu looks at the ship
    const glm::vec3 start = m_Player->GetPosition();

    std::vector<GamePhase> entered;
    Subscription s =
        FSMManager::onGamePhaseChanged.Subscribe([&](GamePhase, GamePhase _New) { entered.push_back(_New); });
    m_Fsm->ChangePhase(GamePhase::START_TRANSITION);
    StepFor(0.4f);
    ExpectNear(CamPos(), m_Ship->GetPosition() + m_Offset); // held on the ship
    StepFor(0.6f);                                          // half-way through the glide
    ExpectNear(CamPos(), glm::mix(m_Ship->GetPosition(), start, 0.5f) + m_Offset, 1.f); // a frame's travel
    // 1.6 s in: the glide ended at 1.5 s and the end hold lasts until 2 s, so both the move below
    // and the check at 1.8 s fall inside that hold.
    StepFor(0.6f);
    m_Player->SetPosition({3.f, 0.f, -2.f}); // moves during the end hold: the view stays
    StepFor(0.2f);
    ExpectNear(CamPos(), start + m_Offset);
    EXPECT_EQ(m_Fsm->CurrentPhase, GamePhase::START_TRANSITION);
    EXPECT_TRUE(m_Cam->IsInTransition());

    StepFor(0.3f); // 0.5 + 1 + 0.5 s have passed
    EXPECT_EQ(m_Fsm->CurrentPhase, GamePhase::GAME);
    EXPECT_EQ(entered, (std::vector<GamePhase>{GamePhase::START_TRANSITION, GamePhase::GAME}));
    ExpectNear(CamPos(), m_Player->GetPosition() + m_Offset); // snapped to the astronaut
    EXPECT_FALSE(m_Cam->IsInTransition());
}

TEST_F(MainCameraTest, PanBlocksTheAstronautGlidesAndUnblocks)
{
    EnterGame();
    GameObject* from = Create("From");
    GameObject* to = Create("To");
    from->SetPosition({-4.f, 0.f, 0.f});
    to->SetPosition({6.f, 0.f, 8.f});
    std::vector<bool> blocked;
    Subscription s = Player::Instance()->onPlayerBlocked.Subscribe([&](bool _B) { blocked.push_back(_B); });
    int ended = 0;
    // Lasts 0.9 s in all: 0.2 s on the first marker, 0.5 s of glide and 0.2 s on the second. The
    // checks at 0.1, 0.8 and 1.0 s fall in the first hold, in the last hold and after the end.
    m_Cam->PlayPan(from, to, 0.2f, 0.2f, 0.5f, [&] { ++ended; });
    to->SetPosition({100.f, 0.f, 0.f}); // the end point was taken at the start
    EXPECT_EQ(blocked, std::vector<bool>{true});
    StepFor(0.1f);
    ExpectNear(CamPos(), glm::vec3(-4.f, 0.f, 0.f) + m_Offset);
    StepFor(0.7f);
    ExpectNear(CamPos(), glm::vec3(6.f, 0.f, 8.f) + m_Offset);
    EXPECT_EQ(ended, 0);
    StepFor(0.2f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(blocked, (std::vector<bool>{true, false}));
    ExpectNear(CamPos(), m_Player->GetPosition() + m_Offset); // following again

    Log::Capture log;
    m_Cam->PlayPan(nullptr, to, 0.f, 0.f, 1.f, [&] { ++ended; }); // a missing marker skips the pan
    // The callback runs inside the call, so a caller waiting for the pan's end still goes on.
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlayPan without an origin or a target"));
    EXPECT_FALSE(m_Cam->IsInTransition());
}

// Each request must call back exactly once. One that does not apply does so at once and raises no
// status event, while a zoom that starts raises its status at the start and calls back at its end.
// ToggleZoom also raises the button event, even when ignored.
TEST_F(MainCameraTest, ZoomRequestsThatDoNotApplyOnlyCallBack)
{
    EnterGame();
    std::vector<bool> status, button;
    std::vector<float> factors;
    Subscription a = m_Cam->onZoomStatusChanged.Subscribe([&](bool _S) { status.push_back(_S); });
    Subscription b = m_Cam->onZoomButtonUsed.Subscribe([&](bool _S) { button.push_back(_S); });
    Subscription c = m_Cam->onZoomFactorChanged.Subscribe([&](float _F) { factors.push_back(_F); });
    int calls = 0;
    auto count = [&] { ++calls; };

    m_Cam->ZoomIn(count); // already normal
    EXPECT_EQ(calls, 1);
    m_Cam->ZoomOut(count);
    EXPECT_TRUE(m_Cam->IsZooming());
    m_Cam->ZoomOut(count);    // while zooming
    m_Cam->ZoomIn(count);     // while zooming
    m_Cam->ToggleZoom(count); // ignored, yet the button counts
    // One call from the first ZoomIn and three from the ignored requests; the running zoom's own
    // callback is still due and makes it 5 below.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(status, std::vector<bool>{false});
    EXPECT_EQ(button, std::vector<bool>{false});
    EXPECT_TRUE(m_Cam->HasZoomButtonBeenUsed());

    StepFor(1.1f);
    EXPECT_EQ(calls, 5);
    EXPECT_FALSE(m_Cam->IsZooming());
    ASSERT_FALSE(factors.empty());
    // Compared exactly: the last factor sent has to be the end value itself, not one close to it.
    EXPECT_EQ(factors.back(), 3.f);
    ExpectNear(CamPos(), m_Player->GetPosition() + m_Offset * 3.f); // same direction, three times as far
    m_Cam->ZoomOut(count);                                          // already zoomed out
    EXPECT_EQ(calls, 6);

    m_Cam->ToggleZoom(count);
    EXPECT_EQ(status, (std::vector<bool>{false, true}));
    EXPECT_EQ(button, (std::vector<bool>{false, true}));
    StepFor(1.1f);
    EXPECT_EQ(calls, 7);
    EXPECT_EQ(m_Cam->GetZoomFactor(), 1.f);
}

TEST_F(MainCameraTest, DeskBlendStartsOnceAndTurnsBackFromWhereItIs)
{
    EnterGame();
    m_Cam->m_DeskOffset = {0.f, 4.f, -2.f};
    m_Cam->m_DeskRot = {30.f, 0.f, 0.f};
    m_Cam->SetDeskCam(true);
    StepFor(0.5f);
    m_Cam->SetDeskCam(true); // already on: the running blend goes on
    StepFor(0.3f);
    const glm::vec3 partly = m_Cam->GetCamOffset();
    // Linear at 0.8 gives (0, 5.2, -2.8). A blend takes its first step at once, which can put it
    // one frame ahead, 0.12 in y, so 0.2 lets that through and still fails a restart, which would
    // leave y near 6.
    ExpectNear(partly, glm::mix(m_Offset, m_Cam->m_DeskOffset, 0.8f), 0.2f); // a restart would be at 0.67

    m_Cam->SetDeskCam(false); // the new blend's first step runs at once, from the current values
    ExpectNear(m_Cam->GetCamOffset(), glm::mix(partly, m_Offset, c_Dt), 0.001f);
    StepFor(1.f);
    EXPECT_EQ(m_Cam->GetCamOffset(), m_Offset);
    EXPECT_EQ(m_Cam->GetCamRot(), m_Cam->m_InGameRot);
}

TEST_F(MainCameraTest, LaunchViewStaysBetweenTheGroundAndTheHeightLimit)
{
    EnterGame();
    m_Cam->m_LaunchOffset = {0.f, 8.f, -10.f};
    m_Cam->m_MaxYValue = 20.f;
    m_Fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    m_Fsm->ChangePhase(GamePhase::LAUNCH);
    float highest = 0.f;
    // The ship climbs 150 units in 6 s while the limit stays at 20. The highest point is kept
    // frame by frame, so an overshoot that is later corrected still shows.
    for (int i = 0; i < 300; ++i)
    {
        m_Ship->SetPosition(m_Ship->GetPosition() + glm::vec3(0.f, 0.5f, 0.f)); // rising far above the limit
        Step(1, c_Dt);
        highest = std::max(highest, CamPos().y);
    }
    EXPECT_LE(highest, 20.f);
    EXPECT_NEAR(CamPos().y, 20.f, 0.01f);
    EXPECT_NEAR(CamPos().z, m_Ship->GetPosition().z - 10.f, 0.01f);

    m_Ship->SetPosition({0.f, -50.f, 0.f}); // below the ground: the goal stops at 0
    // Without the lower bound the goal would be -50 + 8 = -42. Five seconds give the view time to
    // come down from 20 and settle.
    StepFor(5.f);
    EXPECT_NEAR(CamPos().y, 0.f, 0.01f);
    EXPECT_GE(CamPos().y, 0.f);
}

TEST_F(MainCameraTest, PlanetMapScrollStaysInItsRange)
{
    m_Cam->m_MetaOffset = {0.f, 30.f, -10.f};
    m_Cam->m_MetaRot = {60.f, 0.f, 0.f};
    m_Fsm->ChangePhase(GamePhase::META_VIEW);
    // The first value is added to the offset's z, -10 + 2 = -8, and the other two bound the scroll
    // from then on.
    ExpectNear(m_Cam->SetMetaZ(2.f, -6.f, 6.f), glm::vec3(0.f, 30.f, -8.f));
    Step(1, c_Dt);
    ExpectNear(CamPos(), glm::vec3(0.f, 30.f, -8.f));

    // Drags in ten moves, one frame each, and checks the range after every move, so an overshoot
    // that a later frame corrects also fails. Each pointer event is sent between BeginFrame and
    // Step.
    auto drag = [&](float _FromY, float _ToY)
    {
        Input::BeginFrame();
        Input::PointerPressed({270.f, _FromY});
        Step(1, c_Dt);
        for (int i = 1; i <= 10; ++i)
        {
            Input::BeginFrame();
            Input::PointerMoved({270.f, _FromY + (_ToY - _FromY) * float(i) / 10.f});
            Step(1, c_Dt);
            EXPECT_GE(m_Cam->GetMetaZ(), -6.f);
            EXPECT_LE(m_Cam->GetMetaZ(), 6.f);
        }
        Input::BeginFrame();
        Input::PointerReleased({270.f, _ToY});
        Step(1, c_Dt);
    };
    drag(200.f, 900.f); // far up the screen: the map scrolls to its end
    EXPECT_EQ(m_Cam->GetMetaZ(), 6.f);
    const float held = m_Cam->GetMetaZ();
    Input::BeginFrame();
    Input::PointerMoved({270.f, 100.f}); // moving while not pressed does nothing
    Step(1, c_Dt);
    EXPECT_EQ(m_Cam->GetMetaZ(), held);
    drag(900.f, 100.f);
    EXPECT_EQ(m_Cam->GetMetaZ(), -6.f);
    ExpectNear(CamPos(), glm::vec3(0.f, 30.f, -16.f));
}

// The panel's place is the holder plus the world offset, (5, 3, 5), plus a shift turned by the
// play angle. The shift is multiplied by the panel's scale: (1, 0.5) times 2 gives (2, 1).
TEST_F(MainCameraTest, FollowCameraFacesThePlayAngleAndShiftsInTheScreenPlane)
{
    m_Cam->m_InGameRot = {50.f, 0.f, 0.f};
    GameObject* holder = Create("Holder");
    holder->SetPosition({5.f, 0.f, 5.f});
    GameObject* panel = Create("Panel", holder);
    panel->SetLocalScale(glm::vec3(2.f));
    auto* follow = panel->AddComponent<FollowCamera>();
    follow->Init({0.f, 3.f, 0.f}, {1.f, 0.5f});
    const glm::quat rot = EulerDegrees(m_Cam->m_InGameRot);
    ExpectNear(panel->GetPosition(), glm::vec3(5.f, 3.f, 5.f) + rot * glm::vec3(2.f, 1.f, 0.f));
    // A quaternion and its negative are the same turn, hence the absolute value.
    EXPECT_NEAR(glm::abs(glm::dot(panel->GetRotation(), rot)), 1.f, 1e-5f);

    panel->SetLocalPosition({0.f, 9.f, 0.f});
    m_Cam->PlayZoom(0.1f, 2.f); // every zoom change puts it back
    ExpectNear(panel->GetPosition(), glm::vec3(5.f, 3.f, 5.f) + rot * glm::vec3(2.f, 1.f, 0.f));
}
