// CircleManager: the registry of oxygen circles, the merged outline and the inside test.
#pragma once

#include "frame/SingletonMB.h"

class CircleManager : public SingletonMB<CircleManager>
{
public:
    // Forgets every circle (the planet is being left).
    void Clear();
};
