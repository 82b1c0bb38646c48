// RVBonusData_SuitTimed: the golden suit for a while ("SuitTimed"): faster, and the air never runs out.
#pragma once

#include "bonus/RVBonusData.h"

class RVBonusData_SuitTimed : public RVBonusData
{
public:
    float m_SpeedFactor = 1.f; // the astronaut's speed is multiplied by it

    void Reflect(Engine::Reflector& _R) override;
    void OnLoaded() override;
};
