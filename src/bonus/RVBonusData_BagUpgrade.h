// RVBonusData_BagUpgrade: more bag slots for good ("BagUpgrade"), added to the "Stacking" upgrade.
#pragma once

#include "bonus/RVBonusData.h"

#include <cstdint>

class RVBonusData_BagUpgrade : public RVBonusData
{
public:
    int32_t m_SlotCount = 0;

    void Reflect(Engine::Reflector& _R) override;
    void OnLoaded() override;
};
