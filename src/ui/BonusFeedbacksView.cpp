#include "ui/BonusFeedbacksView.h"

#include "platform/content/Registry.h"
#include "player/Player.h"

REGISTER_COMPONENT(BonusFeedbacksView);

void BonusFeedbacksView::PlayCurrencyBonus(const CurrencyData* _CurrencyData, int _Amount, bool, glm::vec3)
{
    if (Player* player = Player::Instance())
        player->GiveCurrency(_CurrencyData, _Amount, false, false, glm::vec3(0.f));
}
