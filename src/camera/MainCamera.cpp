/*
 * Places the camera each frame by game phase. In the menu and in play the view is built from
 * shared values: the point m_Target, the offset m_CamOffset and the rotation m_CamRot, with a zoom
 * multiplier on the offset in play. The sequences change those values and leave the transform to
 * LateUpdate: Glide moves m_Target, Zoom the multiplier, DeskBlend the offset and rotation. A zoom
 * and a desk blend can therefore overlap. m_IsInTransition marks the time when a glide, not the
 * astronaut, decides m_Target.
 */
#include "camera/MainCamera.h"

#include "camera/CameraLinks.h"
#include "frame/FSMManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/scene/Camera.h"

REGISTER_COMPONENT(MainCamera);

using namespace Engine;

namespace
{
constexpr float c_ZoomedOutFactor = 3.f;
constexpr float c_ZoomDuration = 1.f;
constexpr float c_StartTransitionDelay = 0.5f;

GameObject* SpaceShipObject()
{
    const ISpaceShipPlace* level = FindObjectOfType<ISpaceShipPlace>();
    return level ? level->GetSpaceShipObject() : nullptr;
}

// Callbacks are optional; calling an empty std::function would throw.
void Call(const std::function<void()>& _Callback)
{
    if (_Callback)
        _Callback();
}

// The clamp keeps the result between _A and _B, even where a curve overshoots 0 to 1.
glm::vec3 Lerp(const glm::vec3& _A, const glm::vec3& _B, float _T)
{
    return _A + (_B - _A) * Clamp01(_T);
}
} // namespace

void MainCamera::Reflect(Reflector& _R)
{
    _R.Field("m_Camera", m_Camera);
    _R.Field("m_StartTransitionDuration", m_StartTransitionDuration);
    _R.Field("m_StartTransitionCurve", m_StartTransitionCurve);
    _R.Field("m_ZoomCurve", m_ZoomCurve);
    _R.Field("m_InGameOffset", m_InGameOffset);
    _R.Field("m_InGameRot", m_InGameRot);
    _R.Field("m_InGameFOV", m_InGameFOV);
    _R.Field("m_DeskOffset", m_DeskOffset);
    _R.Field("m_DeskRot", m_DeskRot);
    _R.Field("m_DeskDuration", m_DeskDuration);
    _R.Field("m_DeskCurve", m_DeskCurve);
    _R.Field("m_LaunchOffset", m_LaunchOffset);
    _R.Field("m_LaunchRot", m_LaunchRot);
    _R.Field("m_MaxYValue", m_MaxYValue);
    _R.Field("m_LaunchFOV", m_LaunchFOV);
    _R.Field("m_MetaOffset", m_MetaOffset);
    _R.Field("m_MetaRot", m_MetaRot);
    _R.Field("m_MetaFOV", m_MetaFOV);
    _R.Field("m_MetaScrollSensivity", m_MetaScrollSensivity);
    _R.Field("m_MetaBackPrefab", m_MetaBackPrefab);
    _R.Field("m_MetaBackHeight", m_MetaBackHeight);
}

void MainCamera::Awake()
{
    // An authored camera wins; otherwise the one on this object is used.
    if (!m_Camera)
        m_Camera = GetComponent<Camera>();
    m_FSMManager = FSMManager::Instance();
    m_MetaInputPlane = Plane::FromPoint(glm::vec3(0, 1, 0), glm::vec3(0.f));
    m_CamOffsetMultiplier = 1.f;
    // True means zoomed in, which matches the multiplier of 1 set above.
    m_ZoomStatus = true;
    m_CamOffset = m_InGameOffset;
    m_CamRot = m_InGameRot;
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase _Old, GamePhase _New)
                                                                   { OnGamePhaseChanged(_Old, _New); });
}

void MainCamera::OnGamePhaseChanged(GamePhase, GamePhase _newPhase)
{
    switch (_newPhase)
    {
    case GamePhase::MAIN_MENU:
        // Undoes whatever a desk blend left in the offset and rotation, so the menu starts from
        // the in-game view.
        m_CamOffset = m_InGameOffset;
        m_CamRot = m_InGameRot;
        m_GoalTr = SpaceShipObject();
        if (!m_GoalTr)
            Log::Warning("[MainCamera] The level has no spaceship: the menu view looks at the astronaut");
        break;
    case GamePhase::START_TRANSITION:
    {
        // Whichever end is missing, the glide still ends and enters the game.
        GameObject* player = PlayerObject();
        GameObject* ship = GoalObject();
        // A missing astronaut leaves the goal at the current target, and a missing ship makes the
        // glide start where it ends.
        glm::vec3 to = player ? player->GetPosition() : m_Target;
        glm::vec3 from = ship ? ship->GetPosition() : to;
        StartSequence(Glide(from, to, c_StartTransitionDelay, c_StartTransitionDelay,
                            m_StartTransitionDuration,
                            [this]
                            {
                                // The phase changes only after both half-second delays and the
                                // glide itself: with a duration of 2 that is about 3 seconds.
                                if (FSMManager* fsm = m_FSMManager.Get())
                                    fsm->ChangePhase(GamePhase::GAME);
                            }));
        break;
    }
    case GamePhase::META_VIEW:
        if (m_MetaBackPrefab)
            m_MetaBack = Instantiate(m_MetaBackPrefab, GetGameObject()->GetPosition(), glm::quat(1, 0, 0, 0));
        break;
    default:
        break;
    }
}

// --- Each frame ------------------------------------------------------------------------------

void MainCamera::LateUpdate()
{
    if (!m_FSMManager)
        m_FSMManager = FSMManager::Instance();
    // Until a phase manager is found the camera behaves as in the menu.
    GamePhase phase = m_FSMManager ? m_FSMManager->CurrentPhase : GamePhase::MAIN_MENU;
    switch (phase)
    {
    case GamePhase::MAIN_MENU:
        if (GameObject* ship = GoalObject())
            m_Target = ship->GetPosition();
        else if (GameObject* player = PlayerObject())
            m_Target = player->GetPosition();
        // The zoom multiplier is left out here, so the menu view keeps its distance whatever the
        // zoom.
        GetGameObject()->SetPositionAndRotation(m_Target + m_CamOffset, EulerDegrees(m_CamRot));
        SetFieldOfView(m_InGameFOV);
        break;
    case GamePhase::START_TRANSITION:
    case GamePhase::GAME:
        PlaceFollowing();
        break;
    case GamePhase::WAITING_TO_LAUNCH:
    case GamePhase::LAUNCH:
        PlaceAtLaunch();
        break;
    case GamePhase::META_VIEW:
        PlaceOnMetaView();
        break;
    }
}

void MainCamera::PlaceFollowing()
{
    // During a glide m_Target belongs to Glide; following the astronaut here would overwrite it
    // every frame.
    if (!m_IsInTransition)
        if (GameObject* player = PlayerObject())
            m_Target = player->GetPosition();
    GetGameObject()->SetPositionAndRotation(m_Target + m_CamOffset * m_CamOffsetMultiplier,
                                            EulerDegrees(m_CamRot));
    SetFieldOfView(m_InGameFOV);
}

void MainCamera::PlaceAtLaunch()
{
    GameObject* self = GetGameObject();
    if (GameObject* ship = GoalObject())
    {
        glm::vec3 s = ship->GetPosition();
        // The height stops at m_MaxYValue while the ship may climb on: with a ship at 30, an
        // offset of 10 and a limit of 25, the goal is at 25.
        glm::vec3 goal(s.x + m_LaunchOffset.x, glm::clamp(s.y + m_LaunchOffset.y, 0.f, m_MaxYValue),
                       s.z + m_LaunchOffset.z);
        // Covers a share of the remaining way each frame, so the camera slows as it nears the
        // goal: about 3% at 60 frames per second, and all of it when a frame lasts half a second
        // or more.
        float f = Clamp01(2.f * Time::Delta());
        self->SetPositionAndRotation(Lerp(self->GetPosition(), goal, f),
                                     glm::slerp(self->GetRotation(), EulerDegrees(m_LaunchRot), f));
    }
    SetFieldOfView(m_LaunchFOV);
}

void MainCamera::PlaceOnMetaView()
{
    // Scrolling comes first so that this frame's drag already shows in the position below.
    ScrollMeta();
    GameObject* self = GetGameObject();
    self->SetPositionAndRotation(m_MetaOffset + glm::vec3(0.f, 0.f, m_MetaScrollZ), EulerDegrees(m_MetaRot));
    SetFieldOfView(m_MetaFOV);
    if (GameObject* back = m_MetaBack.Get())
    {
        glm::vec3 p = self->GetPosition();
        // The backdrop follows the camera in x and z and keeps its own height.
        back->SetPosition(glm::vec3(p.x, m_MetaBackHeight, p.z));
    }
}

void MainCamera::ScrollMeta()
{
    // A press only records the starting point, and the frame of the release does not scroll;
    // movement counts in the frames between.
    if (Input::GetPointerDown())
    {
        m_IsMetaScrollMoving = true;
        m_MetaScrollLastPos = ScrollPoint();
    }
    else if (Input::GetPointerUp())
        m_IsMetaScrollMoving = false;
    else if (m_IsMetaScrollMoving)
    {
        glm::vec3 p = ScrollPoint();
        // With a sensitivity of 1, a point going from z 2 to 3.5 adds 1.5 to the scroll, within
        // the range given to SetMetaZ.
        m_MetaScrollZ = glm::clamp(m_MetaScrollZ + (p.z - m_MetaScrollLastPos.z) * m_MetaScrollSensivity,
                                   m_MetaZRange.x, m_MetaZRange.y);
        // Updated even when the scroll is stopped at a limit, so dragging back takes effect at
        // once.
        m_MetaScrollLastPos = p;
    }
}

// Where the pointer's ray meets the ground plane, in the camera's own frame: the camera only
// slides, so this depends on the screen position alone and the drag cannot feed back on itself.
glm::vec3 MainCamera::ScrollPoint() const
{
    Camera* camera = m_Camera.Get();
    if (!camera)
        return glm::vec3(0.f);
    Ray ray = camera->ScreenPointToRay(Input::GetPointerPosition());
    float enter = 0.f;
    if (!m_MetaInputPlane.Raycast(ray, enter))
        return glm::vec3(0.f);
    return GetGameObject()->InverseTransformPoint(ray.GetPoint(enter));
}

void MainCamera::SetFieldOfView(float _Degrees)
{
    if (Camera* camera = m_Camera.Get())
        camera->m_FieldOfView = _Degrees;
}

GameObject* MainCamera::GoalObject()
{
    // The ship is looked up again as long as none is held, so one that appears later is still
    // found.
    if (!m_GoalTr)
        m_GoalTr = SpaceShipObject();
    return m_GoalTr.Get();
}

ICameraSubject* MainCamera::Subject()
{
    if (!m_Subject)
        m_Subject = FindObjectOfType<ICameraSubject>();
    return m_Subject.Get();
}

GameObject* MainCamera::PlayerObject()
{
    const ICameraSubject* subject = Subject();
    return subject ? subject->GetFollowedObject() : nullptr;
}

void MainCamera::SetPlayerBlocked(bool _Blocked)
{
    if (ICameraSubject* subject = Subject())
        subject->SetBlocked(_Blocked);
}

// --- Glides and pans ---------------------------------------------------------------------------

Sequence MainCamera::Glide(glm::vec3 _From, glm::vec3 _To, float _StartDelay, float _EndDelay,
                           float _Duration, std::function<void()> _OnEnded)
{
    // Set before the first wait, so the camera holds at _From throughout the start delay.
    m_IsInTransition = true;
    m_Target = _From;
    co_await WaitSeconds(_StartDelay);
    float t = 0.f;
    do
    {
        // Progress is a share of the duration: a 0.1 second frame of a 2 second glide adds 0.05. A
        // duration of 0 or less goes to the end in one step, which also avoids the division.
        t = _Duration > 0.f ? t + Time::Delta() / _Duration : 1.f;
        m_Target = Lerp(_From, _To, m_StartTransitionCurve.Evaluate(t));
        co_await NextFrame();
    } while (t < 1.f);
    co_await WaitSeconds(_EndDelay);
    // Cleared before the callback, so that code called from there finds the glide finished.
    m_IsInTransition = false;
    Call(_OnEnded);
}

void MainCamera::PlayPan(const GameObject* _OriginTr, const GameObject* _TargetTr, float _StartDelay,
                         float _EndDelay, float _Duration, std::function<void()> _OnEnded)
{
    if (!_OriginTr || !_TargetTr)
    {
        Log::Warning("[MainCamera] PlayPan without an origin or a target: the pan is skipped");
        // The callback still runs, so a caller waiting for the end of the pan can go on.
        Call(_OnEnded);
        return;
    }
    // Both positions are read now: the pan does not follow objects that move later. The handle is
    // kept for SkipPan.
    m_PanSequence = StartSequence(Pan(_OriginTr->GetPosition(), _TargetTr->GetPosition(), _StartDelay,
                                      _EndDelay, _Duration, std::move(_OnEnded)));
}

bool MainCamera::SkipPan()
{
    if (!IsRunning(m_PanSequence))
        return false;
    // A stopped sequence does not reach its own last lines, so the flag and the astronaut's block
    // are released here. The pan's callback is not called; the return value tells the caller that
    // a pan was cut short.
    StopSequence(m_PanSequence);
    m_IsInTransition = false;
    SetPlayerBlocked(false);
    return true;
}

Sequence MainCamera::Pan(glm::vec3 _From, glm::vec3 _To, float _StartDelay, float _EndDelay, float _Duration,
                         std::function<void()> _OnEnded)
{
    SetPlayerBlocked(true);
    // The glide gets no callback of its own, because the astronaut must be unblocked before
    // _OnEnded runs.
    co_await Glide(_From, _To, _StartDelay, _EndDelay, _Duration, {});
    SetPlayerBlocked(false);
    Call(_OnEnded);
}

// --- Zoom ----------------------------------------------------------------------------------------

void MainCamera::ZoomOut(std::function<void()> _OnEnded)
{
    // A request during a zoom, or when already zoomed out, changes nothing, but its callback runs
    // at once.
    if (m_IsZooming || !m_ZoomStatus)
    {
        Call(_OnEnded);
        return;
    }
    // The status flips and is announced when the zoom begins, not when it ends; m_IsZooming covers
    // the time between.
    m_ZoomStatus = false;
    onZoomStatusChanged.Invoke(false);
    PlayZoom(c_ZoomDuration, c_ZoomedOutFactor, std::move(_OnEnded));
}

void MainCamera::ZoomIn(std::function<void()> _OnEnded)
{
    if (m_IsZooming || m_ZoomStatus)
    {
        Call(_OnEnded);
        return;
    }
    m_ZoomStatus = true;
    onZoomStatusChanged.Invoke(true);
    PlayZoom(c_ZoomDuration, 1.f, std::move(_OnEnded));
}

void MainCamera::ToggleZoom(std::function<void()> _OnEnded)
{
    if (m_ZoomStatus)
        ZoomOut(std::move(_OnEnded));
    else
        ZoomIn(std::move(_OnEnded));
    m_ZoomButtonUsed = true;
    // Listeners get the status after the request. If a zoom was still running, that is the
    // unchanged status.
    onZoomButtonUsed.Invoke(m_ZoomStatus);
}

void MainCamera::PlayZoom(float _ZoomDuration, float _ToZoomFactor, std::function<void()> _OnEnded)
{
    m_IsZooming = true;
    StartSequence(Zoom(_ZoomDuration, _ToZoomFactor, std::move(_OnEnded)));
}

Sequence MainCamera::Zoom(float _ZoomDuration, float _ToZoomFactor, std::function<void()> _OnEnded)
{
    const float from = m_CamOffsetMultiplier;
    co_await Tween(_ZoomDuration,
                   [&](float _T)
                   {
                       // The last step sets the exact factor whatever value the curve ends on.
                       // Going from 1 to 3, a curve value of 0.5 gives 2.
                       m_CamOffsetMultiplier =
                           _T >= 1.f ? _ToZoomFactor
                                     : Engine::Lerp(from, _ToZoomFactor, m_ZoomCurve.Evaluate(_T));
                       // Sent on each step, so that the world panels rescale along with the
                       // camera.
                       onZoomFactorChanged.Invoke(m_CamOffsetMultiplier);
                   });
    m_IsZooming = false;
    Call(_OnEnded);
}

// --- Desk view -----------------------------------------------------------------------------------

void MainCamera::SetDeskCam(bool _Enable)
{
    // Asking for the view already chosen must not restart its blend.
    if (m_IsUpgradeCam == _Enable)
        return;
    m_IsUpgradeCam = _Enable;
    // Only one blend may write the offset and rotation, so the previous one stops first.
    StopSequence(m_DeskSequence);
    m_DeskSequence = _Enable ? StartSequence(DeskBlend(m_DeskOffset, m_DeskRot))
                             : StartSequence(DeskBlend(m_InGameOffset, m_InGameRot));
}

Sequence MainCamera::DeskBlend(glm::vec3 _ToOffset, glm::vec3 _ToRot)
{
    // Starting from the current values lets a blend reversed halfway turn back without a jump.
    const glm::vec3 fromOffset = m_CamOffset;
    const glm::vec3 fromRot = m_CamRot;
    co_await Tween(m_DeskDuration,
                   [&](float _T)
                   {
                       float a = _T >= 1.f ? 1.f : Clamp01(m_DeskCurve.Evaluate(_T));
                       m_CamOffset = Lerp(fromOffset, _ToOffset, a);
                       // Angles are blended per axis in degrees, not by the shortest turn: 350 to
                       // 10 passes through 180.
                       m_CamRot = Lerp(fromRot, _ToRot, a);
                   });
}

// --- Planet map ----------------------------------------------------------------------------------

glm::vec3 MainCamera::SetMetaZ(float _Z, float _MinZ, float _MaxZ)
{
    // Sets the scroll as given; the limits apply from the next drag on. The result is where the
    // camera will stand, for callers that need it before the next frame.
    m_MetaScrollZ = _Z;
    // The limits may come in either order: 20 and -10 are stored as -10 to 20, as the clamp in
    // ScrollMeta needs.
    m_MetaZRange = glm::vec2(std::min(_MinZ, _MaxZ), std::max(_MinZ, _MaxZ));
    return m_MetaOffset + glm::vec3(0.f, 0.f, _Z);
}
