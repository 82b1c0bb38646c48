/*
 * Forwards popup requests to the installed presenter and counts requests, successful shows and
 * named events.
 */
#include "platform/device/RatePopup.h"

#include "platform/core/Log.h"

#include <map>

namespace Engine::RatePopup
{
namespace
{
struct State
{
    std::function<bool()> presenter;
    int requests = 0;
    int shown = 0;
    std::map<std::string, int> events;
};

State& S()
{
    static State state;
    return state;
}
} // namespace

bool RequestShow()
{
    State& s = S();
    ++s.requests;
    // The request is already counted, so a refusal or a missing presenter still shows in
    // RequestCount.
    bool shown = s.presenter ? s.presenter() : false;
    if (shown)
        ++s.shown;
    if (shown)
        Log::Info("[RatePopup] The rate-the-game popup was shown");
    return shown;
}

void CountCustomEvent(const std::string& _Name)
{
    ++S().events[_Name];
}
void SetPresenter(std::function<bool()> _Presenter)
{
    S().presenter = std::move(_Presenter);
}
int RequestCount()
{
    return S().requests;
}
int ShownCount()
{
    return S().shown;
}

int CustomEventCount(const std::string& _Name)
{
    // Uses find because operator[] would add a zero entry for each name asked about.
    auto it = S().events.find(_Name);
    return it == S().events.end() ? 0 : it->second;
}

// The presenter stays installed; only the counts are cleared.
void ResetRecords()
{
    State& s = S();
    s.requests = 0;
    s.shown = 0;
    s.events.clear();
}

} // namespace Engine::RatePopup
