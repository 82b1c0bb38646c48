/*
 * Makes the card the presenter behind Engine::RatePopup during Init(). Requests then arrive at
 * Present(), and its answer goes back through the presenter. Both buttons hide the card, so a
 * later request can show it again.
 */
#include "ui/RatePopupView.h"

#include "platform/content/Registry.h"
#include "platform/device/AdSdk.h"
#include "platform/device/RatePopup.h"

REGISTER_COMPONENT(RatePopupView);

void RatePopupView::Reflect(Engine::Reflector& _R)
{
    View::Reflect(_R);
    _R.Field("m_RateButton", m_RateButton);
    _R.Field("m_LaterButton", m_LaterButton);
}

void RatePopupView::Init()
{
    View::Init();
    OnClick(m_RateButton, [this] { OnRateButton(); });
    OnClick(m_LaterButton, [this] { OnLaterButton(); });
    // Through a handle: a presenter left behind by a destroyed card answers "not shown".
    Engine::RatePopup::SetPresenter(
        [card = Engine::Ref<RatePopupView>(this)]
        {
            RatePopupView* view = card.Get();
            return view && view->Present();
        });
}

bool RatePopupView::Present()
{
    // All checks come before Show(), so a refused request changes nothing on screen.
    if (IsVisible() || Engine::Ads::GetCard().visible || !IsActiveAndEnabled())
        return false;
    Show();
    return true;
}

void RatePopupView::OnRateButton()
{
    Engine::Log::Info("[RatePopup] The player chose to rate the game");
    Hide();
}

void RatePopupView::OnLaterButton()
{
    Hide();
}
