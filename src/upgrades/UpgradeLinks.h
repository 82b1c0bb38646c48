// What the upgrade tables ask of the carried stack, which lives above them: whether the astronaut
// carries a price, paying it, and hearing that what it carries changed (a machine's panel shows
// whether its next level can be bought). The stack (PlayerStack) implements this; the desk and the
// machines find it in the scene and never include it.
#pragma once

#include "platform/core/Event.h"

class CurrencyData;

class IUpgradeWallet
{
public:
    // Raised after every change of the carried amounts.
    Engine::Event<> onCurrencyChanged;

    virtual ~IUpgradeWallet() = default;
    virtual bool HasCurrency(const CurrencyData* _CurrencyData, int _Amount) const = 0;
    // Subtracts without a lower bound: callers check HasCurrency first.
    virtual void SpendCurrency(const CurrencyData* _CurrencyData, int _Amount) = 0;
};
