// BonusLine: the HUD's line of a running timed bonus — its icon, its description and a bar that
// empties as the bonus runs out.
//
//   {"type": "BonusLine", "m_Icon": "Icon", "m_Desc": "Desc", "m_Fill": "Bar/Fill"}
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Engine::UI
{
class Image;
class Text;
} // namespace Engine::UI

class RVBonusData;

class BonusLine : public Engine::Component
{
public:
    // Authored.
    Engine::Ref<Engine::UI::Image> m_Icon;
    Engine::Ref<Engine::UI::Text> m_Desc;
    Engine::Ref<Engine::UI::Image> m_Fill; // a filled image

    // Shows the bonus's icon and description.
    void Init(const RVBonusData* _Data);
    // _Percent of the bar, 0..1.
    void SetFill(float _Percent);

    void Reflect(Engine::Reflector& _R) override;
};
