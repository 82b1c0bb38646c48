// The rate-the-game popup: a platform service. A request answers whether the popup was shown;
// the local implementation shows a small card of the game's own through the presenter the UI installs
// (none installed: the request is only recorded and logged). Everything that passes is recorded.
#pragma once

#include <functional>
#include <string>

namespace Engine::RatePopup
{

// Asks to show the popup; true when it was shown.
bool RequestShow();
// A custom event the store's popup rules may count ("bubble inflated").
void CountCustomEvent(const std::string& _Name);

// The UI's card: returns whether it could show. Tests install their own.
void SetPresenter(std::function<bool()> _Presenter);

int RequestCount();
int ShownCount();
int CustomEventCount(const std::string& _Name);
void ResetRecords();

} // namespace Engine::RatePopup
