// ScreenMarker: one marker at the screen edge — an arrow turned towards its target with an icon kept
// upright, faded in and out over game time. The screen markers manager places it.
//
//   {"type": "ScreenMarker", "m_RectTransform": "", "m_CanvasGroup": "", "m_PictoTr": "Icon",
//    "m_PictoIcon": "Icon"}
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

#include <glm/glm.hpp>

#include <string>

namespace Engine::UI
{
class FadeGroup;
class Image;
class UIRect;
} // namespace Engine::UI

namespace CustomPackages
{

class ScreenMarker : public Engine::Component
{
public:
    // Authored (the rectangle and the fade group default to the marker's own).
    Engine::Ref<Engine::UI::UIRect> m_RectTransform;
    Engine::Ref<Engine::UI::FadeGroup> m_CanvasGroup;
    Engine::Ref<Engine::GameObject> m_PictoTr;
    Engine::Ref<Engine::UI::Image> m_PictoIcon;

    // Stores the target's position; the marker starts transparent.
    void Init(const glm::vec3& _Position);
    void Refresh(const glm::vec3& _Position) { m_TargetPos = _Position; }
    void SetPictoIcon(const std::string& _Icon);
    void Show(float _Duration);
    void Hide(float _Duration);

    const glm::vec3& TargetPos() const { return m_TargetPos; }
    bool IsActive() const { return m_IsActive; }
    float GetOpacity() const;

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void LateUpdate() override;
    // A fade cut short by the marker's switching off leaves its end opacity.
    void OnDisable() override;

private:
    void FadeTo(float _Goal, float _Duration);
    void SetOpacity(float _Opacity);

    bool m_IsActive = false;
    glm::vec3 m_TargetPos{0.f};
    Engine::SequenceHandle m_Fade;
};

} // namespace CustomPackages
