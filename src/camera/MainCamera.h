// MainCamera: places the game's one perspective camera every frame by game phase. In the main menu it
// looks at the level's spaceship; on START_TRANSITION it glides to the astronaut and then enters GAME;
// in play it rides rigidly above the astronaut (scaled by the zoom factor, blended toward the desk
// view, moved by scripted pans); at launch it eases after the rising ship; on the planet map it is a
// vertical scroller driven by dragging.
//
//   {"type": "MainCamera", "m_InGameOffset": [0, 15, -9], "m_InGameRot": [55, 0, 0], "m_InGameFOV": 60}
#pragma once

#include "frame/GamePhase.h"
#include "frame/SingletonMB.h"
#include "platform/content/Content.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"
#include "platform/render/CameraView.h"

#include <functional>

namespace Engine
{
class Camera;
}
class FSMManager;
class ICameraSubject;

class MainCamera : public SingletonMB<MainCamera>
{
public:
    Engine::Event<bool> onZoomStatusChanged; // true: the normal view, false: zoomed out
    Engine::Event<bool> onZoomButtonUsed;    // the new zoom status
    Engine::Event<float> onZoomFactorChanged;

    // Authored.
    Engine::Ref<Engine::Camera> m_Camera; // its field of view is set here; absent: the one on this object
    float m_StartTransitionDuration = 1.5f;
    Engine::AnimationCurve m_StartTransitionCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::AnimationCurve m_ZoomCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    glm::vec3 m_InGameOffset{0.f, 15.f, -9.f}; // from the followed point
    glm::vec3 m_InGameRot{55.f, 0.f, 0.f};     // Euler degrees
    float m_InGameFOV = 60.f;
    glm::vec3 m_DeskOffset{0.f, 9.f, -6.f};
    glm::vec3 m_DeskRot{50.f, 0.f, 0.f};
    float m_DeskDuration = 0.5f;
    Engine::AnimationCurve m_DeskCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    glm::vec3 m_LaunchOffset{0.f, 12.f, -16.f};
    glm::vec3 m_LaunchRot{25.f, 0.f, 0.f};
    float m_MaxYValue = 30.f; // the highest camera height at launch
    float m_LaunchFOV = 60.f;
    glm::vec3 m_MetaOffset{0.f, 30.f, -12.f};
    glm::vec3 m_MetaRot{65.f, 0.f, 0.f};
    float m_MetaFOV = 50.f;
    float m_MetaScrollSensivity = 1.f;
    Engine::TemplateRef m_MetaBackPrefab; // the planet map's backdrop, may be absent
    float m_MetaBackHeight = -20.f;

    // A one-way scripted pan from one place to another, the astronaut blocked meanwhile. Both
    // positions are taken now; a missing one skips the pan (the callback still runs).
    void PlayPan(const Engine::GameObject* _OriginTr, const Engine::GameObject* _TargetTr, float _StartDelay,
                 float _EndDelay, float _Duration, std::function<void()> _OnEnded = {});
    // Ends the running pan where it is, without its callback: the view follows the astronaut again
    // and the astronaut is free. False when no pan runs.
    bool SkipPan();

    // Zoomed out (factor 3) ↔ normal (factor 1) over 1 s. A request that does not apply (a zoom is
    // running, or the view is already there) only calls _OnEnded at once.
    void ToggleZoom(std::function<void()> _OnEnded = {});
    void ZoomIn(std::function<void()> _OnEnded = {});
    void ZoomOut(std::function<void()> _OnEnded = {});
    // A zoom to any factor, whatever runs (the status stays).
    void PlayZoom(float _ZoomDuration, float _ToZoomFactor, std::function<void()> _OnEnded = {});
    bool HasZoomButtonBeenUsed() const { return m_ZoomButtonUsed; }
    bool GetZoomStatus() const { return m_ZoomStatus; }
    bool IsZooming() const { return m_IsZooming; }
    float GetZoomFactor() const { return m_CamOffsetMultiplier; }

    // The desk view on or off, blended over m_DeskDuration from wherever the view is now.
    void SetDeskCam(bool _Enable);

    // Sets the planet map's scroll and its range; returns the camera position that results.
    glm::vec3 SetMetaZ(float _Z, float _MinZ, float _MaxZ);
    float GetMetaZ() const { return m_MetaScrollZ; }

    const glm::vec3& GetCamOffset() const { return m_CamOffset; }
    const glm::vec3& GetCamRot() const { return m_CamRot; }
    bool IsInTransition() const { return m_IsInTransition; }

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void LateUpdate() override;

private:
    void OnGamePhaseChanged(GamePhase _oldPhase, GamePhase _newPhase);
    Engine::Sequence Glide(glm::vec3 _From, glm::vec3 _To, float _StartDelay, float _EndDelay,
                           float _Duration, std::function<void()> _OnEnded);
    Engine::Sequence Pan(glm::vec3 _From, glm::vec3 _To, float _StartDelay, float _EndDelay, float _Duration,
                         std::function<void()> _OnEnded);
    Engine::Sequence Zoom(float _ZoomDuration, float _ToZoomFactor, std::function<void()> _OnEnded);
    Engine::Sequence DeskBlend(glm::vec3 _ToOffset, glm::vec3 _ToRot);

    void PlaceFollowing();
    void PlaceAtLaunch();
    void PlaceOnMetaView();
    void ScrollMeta();
    glm::vec3 ScrollPoint() const;
    void SetFieldOfView(float _Degrees);
    Engine::GameObject* GoalObject();
    // The astronaut, found again while absent.
    ICameraSubject* Subject();
    Engine::GameObject* PlayerObject();
    void SetPlayerBlocked(bool _Blocked);

    Engine::Ref<FSMManager> m_FSMManager;
    Engine::Ref<Engine::GameObject> m_GoalTr; // the spaceship
    Engine::Ref<ICameraSubject> m_Subject;
    Engine::Subscription m_PhaseSubscription;

    bool m_IsMetaScrollMoving = false;
    float m_MetaScrollZ = 0.f;
    glm::vec3 m_MetaScrollLastPos{0.f};
    Engine::Plane m_MetaInputPlane;
    glm::vec2 m_MetaZRange{0.f};
    Engine::Ref<Engine::GameObject> m_MetaBack;

    glm::vec3 m_CamOffset{0.f};
    glm::vec3 m_CamRot{0.f};
    float m_CamOffsetMultiplier = 1.f;
    bool m_IsUpgradeCam = false;
    Engine::SequenceHandle m_DeskSequence;
    Engine::SequenceHandle m_PanSequence; // the latest pan
    bool m_IsZooming = false;
    bool m_ZoomStatus = true;
    bool m_IsInTransition = false;
    glm::vec3 m_Target{0.f};
    bool m_ZoomButtonUsed = false;
};
