/*
 * Shows one currency with its amount beside the money paid for it, and passes a sell click on to
 * the desk. Refresh fills both halves and remembers the currency, and the click handler set up in
 * Awake sells whichever currency was remembered last. The pointer is kept without ownership, so
 * the currency data has to outlive its use here.
 */
#include "ui/ShopLine.h"

#include "economy/CurrencyData.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "ui/DeskView.h"

#include <string>

REGISTER_COMPONENT(ShopLine);

using namespace Engine;

namespace
{
// Each widget is optional. With a null currency the old sprite stays, but the amount is still
// written.
void Show(const Ref<UI::Image>& _Icon, const Ref<UI::Text>& _Text, const CurrencyData* _Currency, int _Amount)
{
    if (UI::Image* icon = _Icon.Get(); icon && _Currency)
        icon->SetSprite(_Currency->m_Icon);
    if (UI::Text* text = _Text.Get())
        text->SetText(std::to_string(_Amount));
}
} // namespace

void ShopLine::Reflect(Reflector& _R)
{
    _R.Field("m_FromCurrencyIcon", m_FromCurrencyIcon);
    _R.Field("m_FromCurrencyAmount", m_FromCurrencyAmount);
    _R.Field("m_ToCurrencyIcon", m_ToCurrencyIcon);
    _R.Field("m_ToCurrencyAmount", m_ToCurrencyAmount);
    _R.Field("m_SellButtonTr", m_SellButtonTr);
    _R.Field("m_SellButton", m_SellButton);
}

void ShopLine::Awake()
{
    m_DeskView = DeskView::Instance();
    if (UI::Button* sell = m_SellButton.Get())
        m_SellSubscription = sell->onClick.Subscribe(
            [this]
            {
                // Looked up again at each click, so a line without a desk ignores the click.
                if (DeskView* desk = m_DeskView.Get())
                    desk->SellCurrency(m_CurrencyData);
            });
}

void ShopLine::Refresh(const CurrencyData* _Currency, int _Amount, const CurrencyData* _Money,
                       int _MoneyAmount)
{
    m_CurrencyData = _Currency;
    Show(m_FromCurrencyIcon, m_FromCurrencyAmount, _Currency, _Amount);
    Show(m_ToCurrencyIcon, m_ToCurrencyAmount, _Money, _MoneyAmount);
}

glm::vec3 ShopLine::GetSellButtonPos() const
{
    UI::UIRect* rect = m_SellButtonTr.Get();
    if (!rect)
        return GetGameObject()->GetPosition();
    // Corners 0 and 2 are taken as diagonal opposites, so their average is the centre: (100, 40)
    // and (300, 100) give (200, 70).
    const auto corners = rect->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}
