/*
 * Fills one bonus entry with its icon and text, and sets its fill image to the amount it is given;
 * absent UI references are skipped.
 */
#include "ui/BonusLine.h"

#include "bonus/RVBonusData.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

REGISTER_COMPONENT(BonusLine);

void BonusLine::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Icon", m_Icon);
    _R.Field("m_Desc", m_Desc);
    _R.Field("m_Fill", m_Fill);
}

void BonusLine::Init(const RVBonusData* _Data)
{
    if (!_Data)
        return;
    // Without an icon name the authored sprite stays.
    if (Engine::UI::Image* icon = m_Icon.Get(); icon && !_Data->m_Icon.empty())
        icon->SetSprite(_Data->m_Icon);
    // The bonus key stands in when no description was written.
    if (Engine::UI::Text* desc = m_Desc.Get())
        desc->SetText(_Data->m_Desc.empty() ? _Data->m_BonusKey : _Data->m_Desc);
}

void BonusLine::SetFill(float _Percent)
{
    if (Engine::UI::Image* fill = m_Fill.Get())
        fill->SetFillAmount(_Percent);
}
