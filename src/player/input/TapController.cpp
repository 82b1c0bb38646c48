/*
 * Turns a touch-down into one OnTap call: the pointer is converted once, kept in m_PosBuffer, and
 * handed to the receiver looked up in Awake, if there is one.
 */
#include "player/input/TapController.h"

#include "platform/content/Registry.h"

using namespace Engine;

namespace CustomPackages
{

REGISTER_COMPONENT(TapController);

void TapController::Awake()
{
    InputController::Awake();
    m_TapController = GetComponent<ITapController>();
    m_PosBuffer = glm::vec3(0.f);
}

glm::vec3 TapController::GetPosition() const
{
    const glm::vec2 pointer = GetPointer();
    switch (m_PositionType)
    {
    case PositionType::SCREEN:
        return glm::vec3(pointer, 0.f);
    case PositionType::SCREEN_PERCENT:
        // Component-wise division: a pointer at (270, 480) on a 1080 by 1920 screen gives (0.25,
        // 0.25, 0).
        return glm::vec3(pointer / GetScreenSize(), 0.f);
    case PositionType::WORLD:
        return ScreenToWorld(pointer);
    }
    return glm::vec3(pointer, 0.f);
}

void TapController::OnTouchDown()
{
    m_PosBuffer = GetPosition();
    if (ITapController* receiver = m_TapController.Get())
        receiver->OnTap(m_PosBuffer);
}

} // namespace CustomPackages
