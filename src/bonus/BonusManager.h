// BonusManager: activates bonuses and tells every listener when one starts or a timed one ends.
#pragma once

#include "bonus/RVBonusData.h"
#include "frame/SingletonMB.h"
#include "platform/core/Event.h"

#include <glm/glm.hpp>

class BonusManager : public SingletonMB<BonusManager>
{
public:
    // (_Bonus, _Position, _Enabled): started at the offer's position, or ended at (0, 0, 0).
    Engine::Event<const RVBonusData*, glm::vec3, bool> onBonusActivated;
};
