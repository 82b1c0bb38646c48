/*
 * Keeps the wanted visibility and fill in members and passes them on to the fade group and the
 * image if those exist. A setter called before Awake is therefore not lost, because Awake applies
 * both values again.
 */
#include "combat/LifeBar.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"

#include <cmath>

REGISTER_COMPONENT(LifeBar);

void LifeBar::Reflect(Engine::Reflector& _R)
{
    FollowCamera::Reflect(_R);
    _R.Field("m_CanvasGroup", m_CanvasGroup);
    _R.Field("m_LifeFill", m_LifeFill);
    _R.Field("m_CamLocalPos", m_CamLocalPos);
    _R.Field("m_CamOffsets", m_CamOffsets);
}

void LifeBar::Awake()
{
    FollowCamera::Awake();
    Init(m_CamLocalPos, m_CamOffsets);
    SetVisible(m_IsVisible);
    SetFillAmount(m_FillAmount);
}

void LifeBar::SetVisible(bool _IsVisible)
{
    m_IsVisible = _IsVisible;
    if (Engine::UI::FadeGroup* group = m_CanvasGroup.Get())
        group->SetAlpha(_IsVisible ? 1.f : 0.f);
}

void LifeBar::SetFillAmount(float _FillAmount)
{
    // A NaN or infinite value, such as 0/0, leaves the last fill in place; a finite 1.3 becomes 1.
    if (!std::isfinite(_FillAmount))
        return;
    m_FillAmount = Engine::Clamp01(_FillAmount);
    if (Engine::UI::Image* fill = m_LifeFill.Get())
        fill->SetFillAmount(m_FillAmount);
}
