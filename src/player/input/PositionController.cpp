/*
 * Converts the pointer on each touch event and passes the receiver a start position, scaled
 * differences, then an end position. The last converted position is the state that links one event
 * to the next.
 */
#include "player/input/PositionController.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

using namespace Engine;

namespace CustomPackages
{

REGISTER_COMPONENT(PositionController);

void PositionController::Reflect(Reflector& _R)
{
    InputController::Reflect(_R);
    _R.Field("m_Sensitivity", m_Sensitivity);
}

void PositionController::Awake()
{
    InputController::Awake();
    m_PositionController = GetComponent<IPositionController>();
    m_LastPos = m_PosBuffer = glm::vec3(0.f);
}

glm::vec3 PositionController::GetPosition() const
{
    const glm::vec2 pointer = GetPointer();
    switch (m_PositionType)
    {
    case PositionType::SCREEN:
        return glm::vec3(pointer, 0.f);
    case PositionType::SCREEN_PERCENT:
    {
        const glm::vec2 screen = GetScreenSize();
        // When the view's aspect matches a 1080 x 1920 screen, y = 960 gives 960 / (0.5625 * 1920)
        // = 0.89, the same unit as x.
        return glm::vec3(pointer.x / screen.x, pointer.y / (GetAspect() * screen.y), 0.f);
    }
    case PositionType::WORLD:
        return ScreenToWorld(pointer);
    }
    return glm::vec3(pointer, 0.f);
}

void PositionController::OnTouchDown()
{
    m_LastPos = GetPosition();
    if (IPositionController* receiver = m_PositionController.Get())
        receiver->OnStartMove(m_LastPos);
}

void PositionController::OnTouch()
{
    m_PosBuffer = GetPosition();
    // Moving from x 100 to 130 with sensitivity 2 sends 60.
    if (IPositionController* receiver = m_PositionController.Get())
        receiver->OnMove(m_Sensitivity * (m_PosBuffer - m_LastPos));
    m_LastPos = m_PosBuffer;
}

void PositionController::OnTouchUp()
{
    m_PosBuffer = GetPosition();
    // The end position is absolute and not scaled by the sensitivity.
    if (IPositionController* receiver = m_PositionController.Get())
        receiver->OnEndMove(m_PosBuffer);
}

} // namespace CustomPackages
