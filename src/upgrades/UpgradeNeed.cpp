#include "upgrades/UpgradeNeed.h"

#include "economy/CurrencyData.h"
#include "platform/content/Reflect.h"
#include "upgrades/UpgradeLinks.h"

bool UpgradeNeed::HasEnough(const IUpgradeWallet* _Wallet) const
{
    return _Wallet && _Wallet->HasCurrency(m_Data, m_Amount);
}

std::string UpgradeNeed::Check() const
{
    // A negative price would pay the astronaut for the upgrade.
    if (m_Amount < 0)
        return "m_Amount: " + std::to_string(m_Amount) + " must not be negative";
    // An amount of no currency could never be paid.
    if (m_Amount > 0 && !m_Data)
        return "m_Data: a price needs a currency";
    return "";
}

void UpgradeNeed::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Data", m_Data);
    _R.Field("m_Amount", m_Amount);
}
