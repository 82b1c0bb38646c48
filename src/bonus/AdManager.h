// AdManager: the one way to show adverts. Created once per launch by the game manager from its
// template; it survives the reloads of the scene.
#pragma once

#include "frame/SingletonMB.h"

class AdManager : public SingletonMB<AdManager>
{
public:
    void Awake() override;
};
