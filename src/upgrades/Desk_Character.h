// Desk_Character: the desk of the astronaut's upgrades.
#pragma once

#include "upgrades/Desk.h"

class Desk_Character : public Desk<Desk_Character>
{
};
