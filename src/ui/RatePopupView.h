// RatePopupView: the game's own rate-the-game card ("Enjoying Airlands?" with rate and later
// buttons). It is the rate popup service's presenter: a request shows the card unless it is already
// up or an advert covers the screen, and answers whether it did.
#pragma once

#include "ui/View.h"

class RatePopupView : public View<RatePopupView>
{
public:
    // Authored.
    Engine::Ref<Engine::UI::Button> m_RateButton;
    Engine::Ref<Engine::UI::Button> m_LaterButton;

    // Shows the card; false when it could not.
    bool Present();
    void OnRateButton();
    void OnLaterButton();

    void Reflect(Engine::Reflector& _R) override;

protected:
    void Init() override;
};
