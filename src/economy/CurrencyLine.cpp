/*
 * Hands a sprite and a text to whichever of the icon and the two labels exist, with integer counts
 * formatted first and then sent through the text overload.
 */
#include "economy/CurrencyLine.h"

#include "economy/CurrencyStr.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

REGISTER_COMPONENT(CurrencyLine);

void CurrencyLine::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Icon", m_Icon);
    _R.Field("m_CountText", m_CountText);
    _R.Field("m_CountTmp", m_CountTmp);
}

void CurrencyLine::SetIcon(const std::string& _Sprite)
{
    if (Engine::UI::Image* icon = m_Icon.Get())
        icon->SetSprite(_Sprite);
}

void CurrencyLine::SetCount(int32_t _Count)
{
    // Format returns a std::string, so this calls the text overload below and not itself.
    SetCount(CurrencyStr::Format(_Count));
}

void CurrencyLine::SetCount(const std::string& _Text)
{
    if (Engine::UI::Text* text = m_CountText.Get())
        text->SetText(_Text);
    if (Engine::UI::Text* text = m_CountTmp.Get())
        text->SetText(_Text);
}
