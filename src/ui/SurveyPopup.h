// SurveyPopup: asks the player to answer a short survey; the tap opens the survey form in the
// device's browser. The form's address is a setting of the build (AIRLANDS_SURVEY_URL); a build
// without one only closes the popup. No game flow opens it; the debug panel can.
#pragma once

#include "ui/View.h"

#include <string>

class SurveyPopup : public View<SurveyPopup>
{
public:
    // Authored.
    Engine::Ref<Engine::UI::Button> m_SurveyButton;
    Engine::Ref<Engine::UI::Button> m_CloseButton;

    // The address of this build's survey form ("" when none was set).
    static const char* GetSurveyUrl();

    void OnSurveyTap();
    void OnCloseButton();

    void Reflect(Engine::Reflector& _R) override;

protected:
    void Init() override;
};
