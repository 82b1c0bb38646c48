// RVBonusData_Chest: a chest of currency given at once ("Chest").
#pragma once

#include "bonus/RVBonusData.h"

#include <cstdint>

class CurrencyData;

class RVBonusData_Chest : public RVBonusData
{
public:
    const CurrencyData* m_CurrencyData = nullptr;
    int32_t m_CurrencyAmount = 0;

    void Reflect(Engine::Reflector& _R) override;
    void OnLoaded() override;
};
