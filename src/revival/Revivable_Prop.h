// Revivable_Prop: a purely visual revivable (a tree, a rock, a lamp): its two looks and nothing more.
#pragma once

#include "revival/Revivable.h"

class Revivable_Prop : public Revivable
{
};
