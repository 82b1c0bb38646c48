// LifeBar: the bar above a fight participant that shows how much life is left. It is a world-space
// canvas that faces the play camera (FollowCamera), placed at m_CamLocalPos above its owner and
// shifted by m_CamOffsets in the screen's plane; its fade group shows or hides it and its fill image
// shows the life left. Give it m_RefreshOnUpdate when its owner turns (the astronaut does).
//
//   {"type": "LifeBar", "m_RefreshOnUpdate": true, "m_CanvasGroup": "LifeBar",
//    "m_LifeFill": "LifeBar/Fill", "m_CamLocalPos": [0, 2.1, 0]}
#pragma once

#include "camera/FollowCamera.h"

#include <glm/glm.hpp>

namespace Engine::UI
{
class FadeGroup;
class Image;
} // namespace Engine::UI

class LifeBar : public FollowCamera
{
public:
    // Authored.
    Engine::Ref<Engine::UI::FadeGroup> m_CanvasGroup;
    Engine::Ref<Engine::UI::Image> m_LifeFill;
    glm::vec3 m_CamLocalPos{0.f, 2.f, 0.f};
    glm::vec2 m_CamOffsets{0.f};

    void SetVisible(bool _IsVisible);
    // The fill, clamped to [0, 1].
    void SetFillAmount(float _FillAmount);

    bool IsVisible() const { return m_IsVisible; }
    float GetFillAmount() const { return m_FillAmount; }

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;

private:
    bool m_IsVisible = true;
    float m_FillAmount = 1.f;
};
