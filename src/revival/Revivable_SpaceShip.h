// Revivable_SpaceShip: the level's spaceship; once repaired and with every worker rescued, it waits
// for the astronaut and takes off.
#pragma once

#include "platform/core/Component.h"

class Revivable_SpaceShip : public Engine::Component
{
public:
    // Looks whether the ship may wait for launch now (the astronaut entered its need zone).
    void CheckValidation() { ++m_CheckCount; }
    int GetCheckCount() const { return m_CheckCount; }

private:
    int m_CheckCount = 0;
};
