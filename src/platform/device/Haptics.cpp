/*
 * Records each impact, then passes it to the installed rumble callback, if there is one.
 */
#include "platform/device/Haptics.h"

namespace Engine::Haptics
{
namespace
{
struct State
{
    std::function<void(Impact)> rumble;
    std::vector<Impact> played;
};

State& S()
{
    static State state;
    return state;
}
} // namespace

void Play(Impact _Impact)
{
    State& s = S();
    s.played.push_back(_Impact);
    if (s.rumble)
        s.rumble(_Impact);
}

void SetRumble(std::function<void(Impact)> _Rumble)
{
    S().rumble = std::move(_Rumble);
}
const std::vector<Impact>& Played()
{
    return S().played;
}
void ResetRecords()
{
    // Only the history goes; an installed rumble stays.
    S().played.clear();
}

} // namespace Engine::Haptics
