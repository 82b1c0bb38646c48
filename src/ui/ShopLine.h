// ShopLine: one line of the desk's shop — a carried resource with its amount, the money it sells
// for, and the button that sells it. Amounts are written in full (1500, not 1.5K): the player sees
// exactly what the sale pays.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace Engine::UI
{
class Button;
class Image;
class Text;
class UIRect;
} // namespace Engine::UI
class CurrencyData;
class DeskView;

class ShopLine : public Engine::Component
{
public:
    // Authored.
    Engine::Ref<Engine::UI::Image> m_FromCurrencyIcon;
    Engine::Ref<Engine::UI::Text> m_FromCurrencyAmount;
    Engine::Ref<Engine::UI::Image> m_ToCurrencyIcon;
    Engine::Ref<Engine::UI::Text> m_ToCurrencyAmount;
    Engine::Ref<Engine::UI::UIRect> m_SellButtonTr;
    Engine::Ref<Engine::UI::Button> m_SellButton;

    void Refresh(const CurrencyData* _Currency, int _Amount, const CurrencyData* _Money, int _MoneyAmount);
    const CurrencyData* GetCurrencyData() const { return m_CurrencyData; }
    // The sell button's centre on the screen (pixels from the bottom left), where sold money flies from.
    glm::vec3 GetSellButtonPos() const;

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;

private:
    Engine::Ref<DeskView> m_DeskView;
    const CurrencyData* m_CurrencyData = nullptr;
    Engine::Subscription m_SellSubscription;
};
