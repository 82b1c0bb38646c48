/*
 * Turns the pointer or the keys into a knob offset, a position and a direction. Update handles a
 * press first, then the drag, then the release, and asks the keys last, when nothing holds the
 * knob. Press and Drag work in the space of the base's anchored position, into which PointerInArea
 * converts the pointer. ResetJoystick returns the base, the knob and both vectors to rest
 * together.
 */
#include "player/input/VisualJoystick.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRect.h"

#include <cmath>

using namespace Engine;

namespace CustomPackages
{

REGISTER_COMPONENT(VisualJoystick);

namespace
{
// A zero vector stays zero.
glm::vec2 Normalised(glm::vec2 _V)
{
    const float length = glm::length(_V);
    return length > 0.f ? _V / length : glm::vec2(0.f);
}
} // namespace

void VisualJoystick::Reflect(Reflector& _R)
{
    _R.Field("m_Amplitude", m_Amplitude);
    _R.Field("m_DeadZone", m_DeadZone);
    _R.Field("m_ContainerTr", m_ContainerTr);
    _R.Field("m_DotTr", m_DotTr);
}

std::string VisualJoystick::Validate() const
{
    // Put as a negated comparison so that NaN fails too. Press and Drag divide by this radius, so
    // zero must not pass.
    if (!(m_Amplitude > 0.f) || !std::isfinite(m_Amplitude))
        return "m_Amplitude must be a positive number";
    if (!(m_DeadZone >= 0.f) || !std::isfinite(m_DeadZone))
        return "m_DeadZone must be zero or more";
    return {};
}

void VisualJoystick::Awake()
{
    m_Transform = GetComponent<UI::UIRect>();
    // Read before a press can move the base: ResetJoystick brings the base back to this point.
    if (UI::UIRect* base = m_ContainerTr.Get())
        m_StartPosition = base->GetAnchoredPosition();
}

void VisualJoystick::Update()
{
    if (Input::GetPointerDown())
    {
        glm::vec2 p;
        if (PointerInArea(p))
            Press(p);
    }
    // Also runs in the frame of the press, right after Press, so the knob is placed against the
    // base's new position.
    if (m_IsTouching && m_IsPointerTouch)
    {
        glm::vec2 p;
        if (PointerInArea(p))
            Drag(p);
    }
    // Does not ask PointerInArea, so a release off the canvas still ends the touch.
    if (Input::GetPointerUp())
        ResetJoystick();
    if (!m_IsTouching)
        SteerWithKeys();
}

void VisualJoystick::Press(glm::vec2 _Pointer)
{
    m_IsTouching = m_IsPointerTouch = true;
    m_IsKeySteering = false;
    const glm::vec2 v = _Pointer - m_StartPosition;
    const float d = glm::length(v);
    // With a radius of 150 and a dead zone of 20, a press 90 to the right gives position (0.6, 0)
    // and direction (1, 0); one 15 to the right gives (0.1, 0) and no direction.
    if (d < m_Amplitude)
    {
        SetKnobOffset(v);
        m_Position = Normalised(v) * d / m_Amplitude;
        m_Direction = d < m_DeadZone ? glm::vec2(0.f) : Normalised(v);
    }
    else
    {
        SetBasePosition(_Pointer);
        m_Position = m_Direction = glm::vec2(0.f);
    }
}

void VisualJoystick::Drag(glm::vec2 _Pointer)
{
    const glm::vec2 base = GetBasePosition();
    const glm::vec2 v = _Pointer - base;
    const glm::vec2 n = Normalised(v);
    const float d = glm::length(v);
    if (d < m_Amplitude)
    {
        SetKnobOffset(v);
        m_Position = n * d / m_Amplitude;
    }
    else
    {
        // The base follows so the finger stays on the rim.
        SetBasePosition(base + n * (d - m_Amplitude));
        // With a radius of 150 and the finger 200 from the base, the base has moved 50 towards it
        // and the knob stands 150 out.
        SetKnobOffset(n * m_Amplitude);
        m_Position = n;
    }
    m_Direction = d < m_DeadZone ? glm::vec2(0.f) : n;
}

void VisualJoystick::SteerWithKeys()
{
    glm::vec2 keys(0.f);
    keys.x = float(Input::GetKey("Right") || Input::GetKey("D")) -
             float(Input::GetKey("Left") || Input::GetKey("A"));
    keys.y =
        float(Input::GetKey("Up") || Input::GetKey("W")) - float(Input::GetKey("Down") || Input::GetKey("S"));
    if (keys == glm::vec2(0.f))
    {
        // Only a key release resets: a knob placed by SetKnob(false, ...) stays as it is.
        if (m_IsKeySteering)
            ResetJoystick();
        return;
    }
    m_IsKeySteering = true;
    m_Position = m_Direction = Normalised(keys);
    SetKnobOffset(m_Position * m_Amplitude);
}

void VisualJoystick::SetKnob(bool _IsTouching, glm::vec2 _Position)
{
    const float length = glm::length(_Position);
    // A NaN or infinite position makes the length non-finite and counts as no touch.
    m_IsTouching = _IsTouching && std::isfinite(length);
    m_IsPointerTouch = m_IsKeySteering = false;
    if (!m_IsTouching || length == 0.f)
        m_Position = m_Direction = glm::vec2(0.f);
    else
    {
        // The length is above 0 here. (3, 4) gives direction and position (0.6, 0.8); (0.3, 0.4)
        // gives the same direction but keeps its position.
        m_Direction = _Position / length;
        m_Position = length > 1.f ? m_Direction : _Position;
    }
    SetKnobOffset(m_Position * m_Amplitude);
}

void VisualJoystick::OnApplicationPause(bool _Paused)
{
    if (_Paused && m_IsTouching)
        ResetJoystick();
}

void VisualJoystick::OnApplicationFocus(bool _Focused)
{
    if (!_Focused && m_IsTouching)
        ResetJoystick();
}

void VisualJoystick::ResetJoystick()
{
    m_IsTouching = m_IsPointerTouch = m_IsKeySteering = false;
    SetBasePosition(m_StartPosition);
    SetKnobOffset(glm::vec2(0.f));
    m_Position = m_Direction = glm::vec2(0.f);
}

bool VisualJoystick::PointerInArea(glm::vec2& _Point) const
{
    UI::UIRect* area = m_Transform.Get();
    UI::UIRect* base = m_ContainerTr.Get();
    glm::vec2 local;
    if (!area || !base || !area->PointerToLocal(Input::GetPointerPosition(), local))
        return false;
    // The base's anchored position is measured from its anchor point inside the area.
    const glm::vec2 anchored = base->GetAnchoredPosition();
    // Local and anchored position name the same point of the base, so their difference is the
    // anchor point. With the base at local (100, 50) and anchored (20, 0), the anchor is (80, 50)
    // and a pointer at (130, 50) becomes (50, 0).
    _Point = local - (glm::vec2(base->GetGameObject()->GetLocalPosition()) - anchored);
    return true;
}

glm::vec2 VisualJoystick::GetBasePosition() const
{
    UI::UIRect* base = m_ContainerTr.Get();
    return base ? base->GetAnchoredPosition() : m_StartPosition;
}

void VisualJoystick::SetBasePosition(glm::vec2 _Position)
{
    if (UI::UIRect* base = m_ContainerTr.Get())
        base->SetAnchoredPosition(_Position);
}

void VisualJoystick::SetKnobOffset(glm::vec2 _Offset)
{
    if (UI::UIRect* knob = m_DotTr.Get())
        knob->SetAnchoredPosition(_Offset);
}

} // namespace CustomPackages
