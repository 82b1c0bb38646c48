/*
 * Reads one currency's fields and rejects an asset that could not be saved, spawned or priced.
 * OnLoaded relies on fields that Reflect has already filled.
 */
#include "economy/CurrencyData.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

REGISTER_ASSET(CurrencyData);

void CurrencyData::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_SaveKey", m_SaveKey);
    _R.Field("m_Icon", m_Icon);
    _R.Field("m_Prefab", m_Prefab);
    _R.Field("m_IsHardCurrency", m_IsHardCurrency);
    _R.Field("m_IsInBag", m_IsInBag);
    _R.Field("m_IsLosable", m_IsLosable);
    _R.Field("m_CanBeSold", m_CanBeSold);
    _R.Field("m_SellingPrice", m_SellingPrice);
    _R.Field("m_WorkerSuitColor", m_WorkerSuitColor);
    _R.Field("m_WorkerTopColor", m_WorkerTopColor);
    _R.Field("m_WorkerEmissiveColor", m_WorkerEmissiveColor);
    _R.Field("m_Color", m_Color);
}

void CurrencyData::OnLoaded()
{
    // Throws, so the first check that fails ends OnLoaded and the later ones are not reported.
    auto fail = [this](const std::string& _What) {
        throw Engine::ContentError("assets/" + GetPath() + ".json: CurrencyData " + GetPath() + ": " + _What);
    };
    if (m_SaveKey.empty())
        fail("m_SaveKey: a currency needs the key its amount is saved under");
    if (!m_Prefab)
        fail("m_Prefab: a currency needs the template of its pieces");
    // Zero passes, also for a currency with m_CanBeSold set.
    if (m_SellingPrice < 0)
        fail("m_SellingPrice: " + std::to_string(m_SellingPrice) + " must not be negative");
}
