// CurrencyLine: an icon and a number, the line every currency count is shown with (HUD counters,
// world panels, desk prices, bonus feedbacks). Numbers go through the currency formatter, so 12345
// reads 12.3K; either label may be absent, and both get the same text.
//
//   {"type": "CurrencyLine", "m_Icon": "Icon", "m_CountTmp": "Count"}
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>

namespace Engine::UI
{
class Image;
class Text;
} // namespace Engine::UI

class CurrencyLine : public Engine::Component
{
public:
    // Authored.
    Engine::Ref<Engine::UI::Image> m_Icon;
    Engine::Ref<Engine::UI::Text> m_CountText; // a plain label
    Engine::Ref<Engine::UI::Text> m_CountTmp;  // a rich-text label

    // A sprite name ("Stone", the currency's save key).
    void SetIcon(const std::string& _Sprite);
    // The count shortened by the currency formatter.
    void SetCount(int32_t _Count);
    // The text as it is ("+25").
    void SetCount(const std::string& _Text);

    void Reflect(Engine::Reflector& _R) override;
};
