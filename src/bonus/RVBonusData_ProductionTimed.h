// RVBonusData_ProductionTimed: faster machines and workers for a while ("ProductionTimed"). Their
// production times are multiplied by m_ProductionSpeedFactor (0.5: twice as fast).
#pragma once

#include "bonus/RVBonusData.h"

class RVBonusData_ProductionTimed : public RVBonusData
{
public:
    float m_ProductionSpeedFactor = 1.f;

    void Reflect(Engine::Reflector& _R) override;
    void OnLoaded() override;
};
