/*
 * Opens the build's survey address on a tap and then hides the popup, while the close button only
 * hides it.
 */
#include "ui/SurveyPopup.h"

#include "platform/content/Registry.h"
#include "platform/device/Browser.h"

#ifndef AIRLANDS_SURVEY_URL
#define AIRLANDS_SURVEY_URL ""
#endif

REGISTER_COMPONENT(SurveyPopup);

const char* SurveyPopup::GetSurveyUrl()
{
    return AIRLANDS_SURVEY_URL;
}

void SurveyPopup::Reflect(Engine::Reflector& _R)
{
    View::Reflect(_R);
    _R.Field("m_SurveyButton", m_SurveyButton);
    _R.Field("m_CloseButton", m_CloseButton);
}

void SurveyPopup::Init()
{
    // The base goes first: it finds the fade group and puts the popup in its hidden state before
    // the buttons are wired.
    View::Init();
    OnClick(m_SurveyButton, [this] { OnSurveyTap(); });
    OnClick(m_CloseButton, [this] { OnCloseButton(); });
}

void SurveyPopup::OnSurveyTap()
{
    std::string url = GetSurveyUrl();
    if (url.empty())
        Engine::Log::Warning("[SurveyPopup] This build has no survey address (AIRLANDS_SURVEY_URL)");
    else
        Engine::Browser::OpenUrl(url);
    // Runs on both branches, so the popup closes even when there is no address to open.
    Hide();
}

void SurveyPopup::OnCloseButton()
{
    Hide();
}
