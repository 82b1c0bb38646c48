// What a fight asks of the systems above it: the astronaut (Player) takes the rewards of the enemies
// it kills. The attack manager finds it in the scene and never includes it; without one, rewards go
// nowhere.
#pragma once

#include <glm/glm.hpp>

class CurrencyData;

class IRewardReceiver
{
public:
    virtual ~IRewardReceiver() = default;
    // With animation the amount flies in from _FromPos (a world position when _WorldPos).
    virtual void GiveCurrency(const CurrencyData* _CurrencyData, int _Amount, bool _WithAnimation,
                              bool _WorldPos, glm::vec3 _FromPos) = 0;
};
