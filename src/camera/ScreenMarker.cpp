/*
 * Fades one marker in and out and holds its icon at the identity rotation while the marker turns.
 * Show and Hide set m_IsActive at once and leave the opacity to follow through FadeTo, so the flag
 * tells the goal, not what is visible yet. Without a fade group the opacity reads as 1 and setting
 * it does nothing.
 */
#include "camera/ScreenMarker.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

using namespace Engine;

namespace CustomPackages
{

REGISTER_COMPONENT(ScreenMarker);

void ScreenMarker::Reflect(Reflector& _R)
{
    _R.Field("m_RectTransform", m_RectTransform);
    _R.Field("m_CanvasGroup", m_CanvasGroup);
    _R.Field("m_PictoTr", m_PictoTr);
    _R.Field("m_PictoIcon", m_PictoIcon);
}

void ScreenMarker::Awake()
{
    if (!m_RectTransform)
        m_RectTransform = GetComponent<UI::UIRect>();
    if (!m_CanvasGroup)
        m_CanvasGroup = GetComponent<UI::FadeGroup>();
}

void ScreenMarker::Init(const glm::vec3& _Position)
{
    m_TargetPos = _Position;
    SetOpacity(0.f);
}

void ScreenMarker::SetPictoIcon(const std::string& _Icon)
{
    if (UI::Image* icon = m_PictoIcon.Get())
        icon->SetSprite(_Icon);
}

// The arrow turns; its icon does not.
void ScreenMarker::LateUpdate()
{
    if (GameObject* picto = m_PictoTr.Get())
        picto->SetRotation(glm::quat(1, 0, 0, 0));
}

void ScreenMarker::OnDisable()
{
    if (!IsRunning(m_Fade))
        return;
    StopSequence(m_Fade);
    // m_IsActive already holds the goal of the interrupted fade: a Show cut off at 0.4 ends at 1,
    // a Hide at 0.
    SetOpacity(m_IsActive ? 1.f : 0.f);
}

void ScreenMarker::Show(float _Duration)
{
    if (m_IsActive)
        return;
    m_IsActive = true;
    FadeTo(1.f, _Duration);
}

void ScreenMarker::Hide(float _Duration)
{
    if (!m_IsActive)
        return;
    m_IsActive = false;
    FadeTo(0.f, _Duration);
}

void ScreenMarker::FadeTo(float _Goal, float _Duration)
{
    // Stopped first, or two tweens would write the opacity in the same frames. The new one starts
    // from the current value: hiding at 0.4 runs from 0.4 to 0 over the full duration.
    StopSequence(m_Fade);
    const float start = GetOpacity();
    m_Fade = StartSequence(
        Tween(_Duration, [this, start, _Goal](float _T) { SetOpacity(Lerp(start, _Goal, _T)); }));
}

float ScreenMarker::GetOpacity() const
{
    const UI::FadeGroup* group = m_CanvasGroup.Get();
    return group ? group->GetAlpha() : 1.f;
}

void ScreenMarker::SetOpacity(float _Opacity)
{
    if (UI::FadeGroup* group = m_CanvasGroup.Get())
        group->SetAlpha(_Opacity);
}

} // namespace CustomPackages
