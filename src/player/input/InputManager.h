// InputManager: the touch source of the input framework. Each frame it turns the pointer into a
// touch-down, a touch (every frame it is held, the press frame included) and a touch-up event. A touch
// that starts on a UI element that takes touches is ignored whole: no event follows for it, even when
// the finger slides off the element. While inputs are disabled nothing is raised and the touch
// position keeps its last value.
#pragma once

#include "frame/SingletonMB.h"
#include "platform/core/Event.h"

#include <glm/glm.hpp>

namespace CustomPackages
{

using OnTouchType = Engine::Event<>;

class InputManager : public SingletonMB<InputManager>
{
public:
    OnTouchType OnTouchDown;
    OnTouchType OnTouch;
    OnTouchType OnTouchUp;

    // The pointer in screen pixels (z 0), refreshed from the pointer first while inputs are enabled.
    glm::vec3 GetTouchPosition();
    void SetTouchPosition(const glm::vec3& _Position) { m_TouchPosition = _Position; }

    void EnableInputs(bool _Enabled) { m_InputEnabled = _Enabled; }
    bool IsInputEnabled() const { return m_InputEnabled; }
    bool IsTouching() const { return m_IsTouching; }

    // A press: ignored when it lands on UI, else the touch begins.
    void TriggerTouchDown();
    void TriggerTouch();
    void TriggerTouchUp();
    bool IsPointerOverUIObject() const;

    void Update() override;

private:
    bool m_InputEnabled = true;
    bool m_IsTouching = false;
    glm::vec3 m_TouchPosition{0.f};
};

} // namespace CustomPackages
