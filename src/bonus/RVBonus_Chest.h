// RVBonus_Chest: the offer of a chest, showing the currency and the amount it gives ("+25").
//
//   {"type": "RVBonus_Chest", ..., "m_CurrencyIcon": "Badge/Icon",
//    "m_CurrencyAmount": "Badge/Amount"}
#pragma once

#include "bonus/RVBonus.h"

namespace Engine::UI
{
class Text;
}

class RVBonus_Chest : public RVBonus
{
public:
    // Authored.
    Engine::Ref<Engine::UI::Image> m_CurrencyIcon;
    Engine::Ref<Engine::UI::Text> m_CurrencyAmount;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
};
