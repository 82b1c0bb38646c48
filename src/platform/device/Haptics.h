// The haptics package: plays a predefined impact feedback of a given strength. The local
// implementation records every impact (tests read them) and hands it to the rumble the backend
// installs (a game controller on desktop; nothing when none is present).
#pragma once

#include <functional>
#include <vector>

namespace Engine::Haptics
{

enum class Impact
{
    Light,
    Medium,
    Heavy
};

void Play(Impact _Impact);

void SetRumble(std::function<void(Impact)> _Rumble);
const std::vector<Impact>& Played();
void ResetRecords();

} // namespace Engine::Haptics
