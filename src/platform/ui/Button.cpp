/*
 * Turns noted touches into button events, a tint and a press-down scale. The Note methods only set
 * flags; Update reads them, moves the visuals and then raises the events, so handlers run at one
 * known point of the frame. The scale is only stored here, and the canvas walk applies it when it
 * builds the matrices.
 */
#include "platform/ui/Button.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Time.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine::UI
{

REGISTER_COMPONENT(Button);

namespace
{
// Seconds the press-down scale takes to go all the way, either way.
constexpr float c_ScaleTime = 0.08f;
} // namespace

void Button::Reflect(Reflector& _R)
{
    _R.Field("m_Interactable", m_Interactable);
    _R.Field("m_TargetGraphic", m_TargetGraphic);
    _R.Field("m_NormalColour", m_NormalColour);
    _R.Field("m_PressedColour", m_PressedColour);
    _R.Field("m_DisabledColour", m_DisabledColour);
    _R.Field("m_PressScale", m_PressScale);
}

std::string Button::Validate() const
{
    return m_PressScale > 0.f ? std::string() : "m_PressScale must be positive";
}

Graphic* Button::GetTargetGraphic()
{
    // Found late, so a graphic added after the button still counts.
    if (!m_TargetGraphic)
        m_TargetGraphic = GetComponent<Graphic>();
    return m_TargetGraphic.Get();
}

bool Button::IsEffectivelyInteractable() const
{
    return m_Interactable && GetGroupState(*GetGameObject()).m_Interactable;
}

void Button::NotePress()
{
    m_Held = true;
    m_PointerOver = true;
    m_PendingPress = true;
}

// Press and release have separate flags, so a tap that begins and ends between two Updates still
// raises both.
void Button::NoteRelease(bool _Click)
{
    m_Held = false;
    m_PointerOver = false;
    m_PendingRelease = true;
    m_PendingClick = _Click;
}

void Button::Update()
{
    const bool interactable = IsEffectivelyInteractable();
    const bool down = m_Held && m_PointerOver && interactable;
    if (Graphic* target = GetTargetGraphic())
        target->SetTint(!interactable ? m_DisabledColour : down ? m_PressedColour : m_NormalColour);
    const float goal = down ? m_PressScale : 1.f;
    // The step is a share of the whole way, so the time is the same for any m_PressScale: at 0.92
    // a frame of 0.016 s moves 0.08 * 0.016 / 0.08 = 0.016, five frames in all. The min and max
    // below stop it at the goal.
    const float step = std::abs(1.f - m_PressScale) * Time::RealDelta() / c_ScaleTime;
    m_VisualScale =
        m_VisualScale < goal ? std::min(goal, m_VisualScale + step) : std::max(goal, m_VisualScale - step);

    // A handler may disable or destroy the button: take the flags first, and stop once it is gone.
    const bool press = std::exchange(m_PendingPress, false);
    const bool release = std::exchange(m_PendingRelease, false);
    const bool click = std::exchange(m_PendingClick, false);
    Ref<Button> self(this);
    if (press)
        onPress.Invoke();
    if (release && self)
        onRelease.Invoke();
    if (click && self)
        onClick.Invoke();
}

// Pending events are dropped, or they would be raised late when the button is enabled again. The
// scale and tint are reset here because Update no longer runs to bring them back.
void Button::OnDisable()
{
    m_Held = false;
    m_PointerOver = false;
    m_PendingPress = m_PendingRelease = m_PendingClick = false;
    m_VisualScale = 1.f;
    if (Graphic* target = m_TargetGraphic.Get())
        target->SetTint(m_NormalColour);
}

} // namespace Engine::UI
