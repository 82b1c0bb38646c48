// RVBonusData: one kind of bonus that a rewarded video buys; listeners recognise it by m_BonusKey
// ("Chest", "BagUpgrade", "SuitTimed", "GrindTimed", "BagTimed", "ProductionTimed").
#pragma once

#include "platform/content/Content.h"

#include <string>

class RVBonusData : public Engine::DataAsset
{
public:
    std::string m_BonusKey;
};
