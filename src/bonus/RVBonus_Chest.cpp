/*
 * Fills in the badge of a chest offer when it wakes: the icon and the amount both come from the
 * chest asset behind the offer. Validate reports an asset of another kind.
 */
#include "bonus/RVBonus_Chest.h"

#include "bonus/RVBonusData_Chest.h"
#include "economy/CurrencyData.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

REGISTER_COMPONENT(RVBonus_Chest);

void RVBonus_Chest::Reflect(Engine::Reflector& _R)
{
    RVBonus::Reflect(_R);
    _R.Field("m_CurrencyIcon", m_CurrencyIcon);
    _R.Field("m_CurrencyAmount", m_CurrencyAmount);
}

std::string RVBonus_Chest::Validate() const
{
    // An empty m_Data passes this check; only a bonus of another type is refused here.
    if (m_Data && !dynamic_cast<const RVBonusData_Chest*>(m_Data))
        return "m_Data: " + m_Data->GetPath() + " is not a chest (RVBonusData_Chest)";
    return {};
}

void RVBonus_Chest::Awake()
{
    RVBonus::Awake();
    const auto* chest = dynamic_cast<const RVBonusData_Chest*>(m_Data);
    if (!chest)
        return;
    // Icon and amount are filled independently, so a template may leave out either one.
    if (Engine::UI::Image* icon = m_CurrencyIcon.Get())
        icon->SetSprite(chest->m_CurrencyData->m_Icon);
    if (Engine::UI::Text* amount = m_CurrencyAmount.Get())
        amount->SetText("+" + std::to_string(chest->m_CurrencyAmount));
}
