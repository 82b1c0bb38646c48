// The phases of a run, in the only order they are entered within one scene.
#pragma once

#include <cstdint>

enum class GamePhase : int32_t
{
    MAIN_MENU = 0,
    START_TRANSITION = 1,
    GAME = 2,
    WAITING_TO_LAUNCH = 3,
    LAUNCH = 4,
    META_VIEW = 5
};

const char* ToString(GamePhase _Phase);
