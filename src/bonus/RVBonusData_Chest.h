// RVBonusData_Chest: a chest of currency given at once ("Chest").
#pragma once

#include "bonus/RVBonusData.h"

class CurrencyData;

class RVBonusData_Chest : public RVBonusData
{
public:
    const CurrencyData* m_CurrencyData = nullptr;
    int m_CurrencyAmount = 0;
};
