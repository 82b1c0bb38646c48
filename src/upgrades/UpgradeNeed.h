// UpgradeNeed: one line of an upgrade's price — an amount of one currency. Both kinds of upgrade
// table (UpgradeData, LevelUpgradeData) price their levels with it.
#pragma once

#include <cstdint>
#include <string>

namespace Engine
{
class Reflector;
}
class CurrencyData;
class IUpgradeWallet;

struct UpgradeNeed
{
    const CurrencyData* m_Data = nullptr;
    int32_t m_Amount = 0;

    // The astronaut carries at least m_Amount of m_Data; false without a wallet.
    bool HasEnough(const IUpgradeWallet* _Wallet) const;
    // Why the need cannot be a price ("" when it can): an amount of at least 0, of a currency unless
    // it is 0 (free).
    std::string Check() const;
    void Reflect(Engine::Reflector& _R);
};
