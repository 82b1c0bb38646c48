// BonusFeedbacksView: the "+N" currency lines that fly to the corner of the screen before currency
// is given (a chest, a currency pack, money for sold pieces). Each line starts at the point it was
// given from and the astronaut is credited as it lands; several may fly at once. Without a line
// template or a container the amount is credited at once.
//
//   {"type": "BonusFeedbacksView", "m_BonusContainerTr": "Container", "m_BonusCurrencyLine":
//   "UI/HUDCurrencyLine",
//    "m_CornerOffset": [160, 60], "m_BonusDuration": 0.9, "m_BonusScaleFactor": 0.6}
#pragma once

#include "platform/content/Content.h"
#include "platform/core/Curve.h"
#include "player/PlayerLinks.h"
#include "ui/View.h"

#include <glm/glm.hpp>

namespace Engine::UI
{
class UIRect;
}
class CurrencyData;

class BonusFeedbacksView : public View<BonusFeedbacksView>, public ICurrencyFeedback
{
public:
    // Authored.
    Engine::Ref<Engine::UI::UIRect> m_BonusContainerTr;
    Engine::TemplateRef m_BonusCurrencyLine; // a CurrencyLine
    glm::vec2 m_CornerOffset{0.f};
    float m_BonusDuration = 0.9f;
    Engine::AnimationCurve m_BonusMoveCurve = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    float m_BonusScaleFactor = 0.6f;
    Engine::AnimationCurve m_BonusScaleCurve = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);

    // Shows _Amount of _CurrencyData flying from _FromPos (a world position when _WorldPos, else a
    // screen point) and credits the astronaut as it lands.
    void PlayCurrencyBonus(const CurrencyData* _CurrencyData, int _Amount, bool _WorldPos,
                           glm::vec3 _FromPos) override;

    void Reflect(Engine::Reflector& _R) override;

private:
    Engine::Sequence Fly(Engine::GameObject* _Line, glm::vec3 _From, const CurrencyData* _CurrencyData,
                         int _Amount);
};
