/*
 * Shows three ways to consume input: adding swipe offsets to a stored position, jumping to a
 * tapped point, and polling a joystick every frame.
 */
#include "player/input/InputSamples.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "player/input/VisualJoystick.h"

using namespace Engine;

namespace CustomPackages
{

REGISTER_COMPONENT(Player_Swipe);
REGISTER_COMPONENT(Player_Tap);
REGISTER_COMPONENT(Demo_Player_VisualJoystick);

void Player_Swipe::Awake()
{
    m_PosBuffer = GetGameObject()->GetPosition();
}

void Player_Swipe::OnMove(float _Offset)
{
    m_PosBuffer.x += _Offset;
    // The whole stored position is written, so a move made by other code since Awake is
    // overwritten at the next swipe.
    GetGameObject()->SetPosition(m_PosBuffer);
}

void Player_Tap::OnTap(const glm::vec3& _Pos)
{
    GetGameObject()->SetPosition(_Pos);
}

void Demo_Player_VisualJoystick::Reflect(Reflector& _R)
{
    _R.Field("m_Joystick", m_Joystick);
    _R.Field("m_PositionTr", m_PositionTr);
    _R.Field("m_DirectionTr", m_DirectionTr);
    _R.Field("m_Amplitude", m_Amplitude);
}

void Demo_Player_VisualJoystick::Update()
{
    const VisualJoystick* joystick = m_Joystick.Get();
    if (!joystick)
        return;
    // A joystick position of (0.5, -1) with amplitude 2 puts the marker at local (1, 0, -2).
    // Either marker may be left unset.
    const glm::vec2 position = joystick->GetJoystickPosition() * m_Amplitude;
    const glm::vec2 direction = joystick->GetJoystickDirection() * m_Amplitude;
    if (GameObject* marker = m_PositionTr.Get())
        marker->SetLocalPosition({position.x, 0.f, position.y});
    if (GameObject* marker = m_DirectionTr.Get())
        marker->SetLocalPosition({direction.x, 0.f, direction.y});
}

} // namespace CustomPackages
