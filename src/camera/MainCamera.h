// MainCamera: the game camera — menu view, glide to the astronaut, follow, pans and zooms.
#pragma once

#include "frame/SingletonMB.h"

class MainCamera : public SingletonMB<MainCamera>
{
};
