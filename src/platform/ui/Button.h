// Button: a touch that goes down on the button (on any graphic of its object or below it) and comes
// up on it clicks. onPress is raised when the touch goes down, onRelease when it comes up wherever it
// is, onClick after onRelease when it comes up on the button; all three in the button's Update of
// the frame the input arrived in (UI::ProcessInput notes it before the frame).
//
// The button answers only while it is interactable — its own flag and every fade group above it;
// otherwise it still takes the touch, so nothing beneath it reacts. It tints its target graphic
// (the graphic on its object unless m_TargetGraphic names one) with the normal, pressed or disabled
// colour, and shrinks to m_PressScale around its pivot while held down on it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <string>

namespace Engine::UI
{

class Graphic;

class Button final : public Component
{
public:
    Event<> onPress;
    Event<> onRelease;
    Event<> onClick;

    void Reflect(Reflector& _R) override;
    std::string Validate() const override;
    void Update() override;
    void OnDisable() override;

    bool IsInteractable() const { return m_Interactable; }
    void SetInteractable(bool _Interactable) { m_Interactable = _Interactable; }
    // Its own flag and every fade group above it.
    bool IsEffectivelyInteractable() const;
    // Held down by the current touch.
    bool IsPressed() const { return m_Held; }
    // The press-down scale drawn now (1 at rest).
    float GetVisualScale() const { return m_VisualScale; }
    Graphic* GetTargetGraphic();

    // Called by UI::ProcessInput.
    void NotePress();
    void NoteRelease(bool _Click);
    void NotePointerOver(bool _Over) { m_PointerOver = _Over; }

private:
    bool m_Interactable = true;
    Ref<Graphic> m_TargetGraphic;
    glm::vec4 m_NormalColour{1.f};
    glm::vec4 m_PressedColour{0.784f, 0.784f, 0.784f, 1.f};
    glm::vec4 m_DisabledColour{0.784f, 0.784f, 0.784f, 0.5f};
    float m_PressScale = 0.92f;

    bool m_Held = false;
    bool m_PointerOver = false;
    bool m_PendingPress = false;
    bool m_PendingRelease = false;
    bool m_PendingClick = false;
    float m_VisualScale = 1.f;
};

} // namespace Engine::UI
