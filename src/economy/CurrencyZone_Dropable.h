// CurrencyZone_Dropable: a zone the astronaut drops pieces of one allowed currency into (it answers
// the carried stack as a need does: one piece fills one slot, whatever its worth), and a machine
// takes them out again. A panel above it shows how many more pieces it accepts.
//
//   {"type": "CurrencyZone_Dropable", "m_SpotTrs": ["Slots/0"], "m_SaveKey": "ConverterInput",
//    "m_CurrencyType": "Currencies/Stone", "m_AllowedCurrency": "Currencies/Stone",
//    "m_CurrencyUIPrefab": "UI/WorldCurrencyUI", "m_UILocalPos": [0, 2, 0], "m_Enabled": true}
#pragma once

#include "economy/CurrencyZone.h"
#include "economy/INeedCurrency.h"
#include "platform/content/Content.h"

class WorldCurrencyUI;

class CurrencyZone_Dropable : public CurrencyZone, public INeedCurrency
{
public:
    // Authored.
    Engine::TemplateRef m_CurrencyUIPrefab; // absent: no panel
    const CurrencyData* m_AllowedCurrency = nullptr;
    glm::vec3 m_UILocalPos{0.f};
    glm::vec2 m_UIOffsets{0.f};

    // Pieces are accepted and the panel shown while enabled.
    void SetEnabled(bool _Enabled);
    bool IsEnabled() const { return m_Enabled; }
    bool HasCurrencyCount(const CurrencyData* _Currency, int32_t _Count) const;
    // Frees up to _Count settled pieces of the currency, in slot order, and hands them over where they
    // lie (none for a count of 0 or less). The saved count is left to TookCurrency.
    std::vector<Currency*> PickCurrencyCount(const CurrencyData* _Currency, int32_t _Count);
    // The taker saves what it took out.
    void TookCurrency(int32_t _Amount);
    WorldCurrencyUI* GetCurrencyUI() const;

    // --- INeedCurrency -------------------------------------------------------------------------
    bool CanGiveCurrency() const override;
    bool CanGiveCurrency(const CurrencyData* _Currency) const override;
    // Only single units: one piece fills one slot.
    bool CanGiveCurrency(const CurrencyData* _Currency, int32_t _Amount) const override;
    // Settled pieces of this currency (not those still flying in).
    int32_t GetCurrencyAmount(const CurrencyData* _Currency) const override;
    void GiveCurrency(Currency* _Piece, int32_t _Amount) override;

    // --- IStateObject ----------------------------------------------------------------------------
    const char* GetStateKind() const override { return "CurrencyZone_Dropable"; }
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;

protected:
    void OnCurrencyPlaced(Currency* _Piece) override;

private:
    void ShowCapacity();

    // Its value before the first SetEnabled is authored.
    bool m_Enabled = false;
    Engine::Ref<WorldCurrencyUI> m_CurrencyUI;
};
