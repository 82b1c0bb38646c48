// BonusFeedbacksView: the "+N" currency lines that fly to the corner of the screen before currency
// is given.
#pragma once

#include "player/PlayerLinks.h"
#include "ui/View.h"

#include <glm/glm.hpp>

class CurrencyData;

class BonusFeedbacksView : public View<BonusFeedbacksView>, public ICurrencyFeedback
{
public:
    // Shows _Amount of _CurrencyData flying from _FromPos (a world position when _WorldPos, else a
    // screen point) and credits the astronaut as it lands.
    void PlayCurrencyBonus(const CurrencyData* _CurrencyData, int _Amount, bool _WorldPos,
                           glm::vec3 _FromPos) override;
};
