// What the upgrade tables ask of the carried stack, which lives above them: whether the astronaut
// carries a price, and paying it. The stack (PlayerStack) implements this; the desk finds it in the
// scene and never includes it.
#pragma once

class CurrencyData;

class IUpgradeWallet
{
public:
    virtual ~IUpgradeWallet() = default;
    virtual bool HasCurrency(const CurrencyData* _CurrencyData, int _Amount) const = 0;
    // Subtracts without a lower bound: callers check HasCurrency first.
    virtual void SpendCurrency(const CurrencyData* _CurrencyData, int _Amount) = 0;
};
