/*
 * Polls the pointer once per update and raises the touch events in order, with a flag that lets
 * move and release through only after an accepted press.
 */
#include "player/input/InputManager.h"

#include "platform/content/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"

using namespace Engine;

namespace CustomPackages
{

REGISTER_COMPONENT(InputManager);

glm::vec3 InputManager::GetTouchPosition()
{
    if (m_InputEnabled)
        m_TouchPosition = glm::vec3(Input::GetPointerPosition(), 0.f);
    return m_TouchPosition;
}

void InputManager::Update()
{
    if (!m_InputEnabled)
        return;
    if (Input::GetPointerDown())
        TriggerTouchDown();
    if (!m_IsTouching)
        return;
    // Release is tested first, so the frame that ends a touch raises no OnTouch.
    if (Input::GetPointerUp())
        TriggerTouchUp();
    else if (Input::GetPointer())
        TriggerTouch();
}

void InputManager::TriggerTouchDown()
{
    if (IsPointerOverUIObject())
        return;
    m_IsTouching = true;
    OnTouchDown.Invoke();
}

void InputManager::TriggerTouch()
{
    OnTouch.Invoke();
}

void InputManager::TriggerTouchUp()
{
    // Cleared before the event, so listeners already see IsTouching as false.
    m_IsTouching = false;
    OnTouchUp.Invoke();
}

bool InputManager::IsPointerOverUIObject() const
{
    return UI::IsPointerOverUI();
}

} // namespace CustomPackages
