#include "ui/BonusLine.h"

#include "bonus/RVBonusData.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

REGISTER_COMPONENT(BonusLine);

namespace
{
// The icon and the description come from the bonus data's m_Icon and m_Desc. Bonus data that does
// not author them yet shows its key and no icon.
template <class Data> void ShowBonus(const Data& _Data, Engine::UI::Image* _Icon, Engine::UI::Text* _Desc)
{
    if constexpr (requires {
                      _Data.m_Icon;
                      _Data.m_Desc;
                  })
    {
        if (_Icon)
            _Icon->SetSprite(_Data.m_Icon);
        if (_Desc)
            _Desc->SetText(_Data.m_Desc);
    }
    else if (_Desc)
        _Desc->SetText(_Data.m_BonusKey);
}
} // namespace

void BonusLine::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Icon", m_Icon);
    _R.Field("m_Desc", m_Desc);
    _R.Field("m_Fill", m_Fill);
}

void BonusLine::Init(const RVBonusData* _Data)
{
    if (_Data)
        ShowBonus(*_Data, m_Icon.Get(), m_Desc.Get());
}

void BonusLine::SetFill(float _Percent)
{
    if (Engine::UI::Image* fill = m_Fill.Get())
        fill->SetFillAmount(_Percent);
}
