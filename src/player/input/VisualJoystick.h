// VisualJoystick: the on-screen joystick of the HUD. It sits on the touch area (a UI element of a
// screen canvas) and reads the pointer itself, wherever the press lands, buttons included. A press
// near the base steers at once; a press farther away moves the base under the finger. Dragging past
// the rim pulls the base along, and a release, a focus loss or a pause puts everything back at rest.
//
// It gives the knob's offset divided by m_Amplitude (length at most 1) and the knob's unit direction
// (zero inside the dead zone), x along the screen's horizontal axis and y up the screen. On desktop,
// while no finger holds it, the arrow keys and WASD push the knob to the rim.
//
//   {"type": "VisualJoystick", "m_Amplitude": 150, "m_DeadZone": 20,
//    "m_ContainerTr": "Joystick/Base", "m_DotTr": "Joystick/Base/Knob"}
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace Engine::UI
{
class UIRect;
}

namespace CustomPackages
{

class VisualJoystick : public Engine::Component
{
public:
    // Authored.
    float m_Amplitude = 150.f;                     // radius the knob moves within, in the touch area's units
    float m_DeadZone = 20.f;                       // under this radius no direction is given
    Engine::Ref<Engine::UI::UIRect> m_ContainerTr; // the base, a child of the touch area
    Engine::Ref<Engine::UI::UIRect> m_DotTr;       // the knob, a child of the base

    glm::vec2 GetJoystickPosition() const { return m_Position; }
    glm::vec2 GetJoystickDirection() const { return m_Direction; }
    // A finger (or SetKnob) holds the knob; keys do not count.
    bool IsTouching() const { return m_IsTouching; }

    // Places the knob as a finger would (tests, replays): _Position is clamped to length 1 and the
    // direction follows it. The pointer does not move a knob placed this way until a new press.
    void SetKnob(bool _IsTouching, glm::vec2 _Position);

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool _Paused) override;
    void OnApplicationFocus(bool _Focused) override;

private:
    void Press(glm::vec2 _Pointer);
    void Drag(glm::vec2 _Pointer);
    void SteerWithKeys();
    void ResetJoystick();
    // The pointer in the space of the base's anchored position; false off the canvas.
    bool PointerInArea(glm::vec2& _Point) const;
    glm::vec2 GetBasePosition() const;
    void SetBasePosition(glm::vec2 _Position);
    void SetKnobOffset(glm::vec2 _Offset);

    Engine::Ref<Engine::UI::UIRect> m_Transform; // the touch area, this object's rectangle
    bool m_IsTouching = false;
    bool m_IsPointerTouch = false; // the touch came from the pointer, not from SetKnob
    bool m_IsKeySteering = false;
    glm::vec2 m_StartPosition{0.f}; // the base's rest position
    glm::vec2 m_Position{0.f};
    glm::vec2 m_Direction{0.f};
};

} // namespace CustomPackages
