/*
 * Reduces the pointer to one horizontal value in the chosen space and reports how it changes
 * during a touch. Touch-down sets the reference value, and each move sends the scaled difference
 * and then replaces it.
 */
#include "player/input/SwipeController.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

using namespace Engine;

namespace CustomPackages
{

REGISTER_COMPONENT(SwipeController);

void SwipeController::Reflect(Reflector& _R)
{
    InputController::Reflect(_R);
    _R.Field("m_Sensitivity", m_Sensitivity);
}

void SwipeController::Awake()
{
    InputController::Awake();
    m_SwipeController = GetComponent<ISwipeController>();
    m_LastPos = m_Pos = 0.f;
    m_PosBuffer = glm::vec3(0.f);
}

float SwipeController::GetPosition()
{
    const glm::vec2 pointer = GetPointer();
    switch (m_PositionType)
    {
    case PositionType::SCREEN:
        return pointer.x;
    case PositionType::SCREEN_PERCENT:
        return pointer.x / GetScreenSize().x;
    case PositionType::WORLD:
        // The row is fixed at 0, so vertical finger movement cannot change the resulting x, even
        // with a tilted camera.
        m_PosBuffer = ScreenToWorld({pointer.x, 0.f});
        return m_PosBuffer.x;
    }
    return pointer.x;
}

void SwipeController::OnTouchDown()
{
    m_LastPos = GetPosition();
    if (ISwipeController* receiver = m_SwipeController.Get())
        receiver->OnStartMove(m_LastPos);
}

void SwipeController::OnTouch()
{
    m_Pos = GetPosition();
    if (ISwipeController* receiver = m_SwipeController.Get())
        receiver->OnMove(m_Sensitivity * (m_Pos - m_LastPos));
    // Updated even without a receiver, so each offset covers only the step since the previous
    // touch event.
    m_LastPos = m_Pos;
}

void SwipeController::OnTouchUp()
{
    m_Pos = GetPosition();
    if (ISwipeController* receiver = m_SwipeController.Get())
        receiver->OnEndMove(m_Pos);
}

} // namespace CustomPackages
