// FollowCamera: keeps a world-space panel facing the play camera's fixed angle, shifted in the
// screen's plane by offsets along the camera's right and up axes (scaled by the panel's world scale).
// It refreshes on start, on every zoom-factor change of the main camera, and each frame when asked.
//
//   {"type": "FollowCamera", "m_RefreshOnUpdate": true}
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class MainCamera;

class FollowCamera : public Engine::Component
{
public:
    // Authored.
    bool m_RefreshOnUpdate = false;

    // Stores the panel's local position and its screen-plane offsets, then refreshes.
    void Init(const glm::vec3& _LocalPos, const glm::vec2& _UIOffsets);
    void Refresh();

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnCameraZoomFactorChanged(float _ZoomFactor);

    Engine::Ref<MainCamera> m_MainCamera;
    glm::vec3 m_LocalPos{0.f};
    glm::vec2 m_UIOffsets{0.f};
    glm::quat m_CameraRot{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_CrossUp{0.f, 1.f, 0.f};
    glm::vec3 m_CrossRight{1.f, 0.f, 0.f};
    Engine::Subscription m_ZoomSubscription;
};
