// NeedCurrency: the universal price tag. A place in the world asks fixed amounts of one or more
// currencies; the carried stack pays it piece by piece while the astronaut stands in its trigger.
// Every payment is written to the level save at once (under the object's name + "_NeedCurrency_" +
// the need's index, at its position), so a price can be paid in instalments across visits and runs.
// When every amount is met it disables itself and raises onValidated in the same call; its owner (a
// revivable, a bubble spot, a machine, a goal step) turns that into the effect, and switches the need
// on and off with SetEnabled. A panel above it shows what is missing and counts down as pieces land.
//
//   {"type": "NeedCurrency", "m_CurrencyUIPrefab": "UI/WorldCurrencyUI", "m_UILocalPos": [0, 2.5, 0],
//    "m_Needs": [{"m_Data": "Currencies/Stone", "m_Count": 20}], "m_IsEnabled": true}
#pragma once

#include "economy/INeedCurrency.h"
#include "frame/IStateObject.h"
#include "platform/content/Content.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class CurrencyData;
class SaveManager;
class WorldCurrencyUI;

class NeedCurrency : public Engine::Component, public INeedCurrency, public IStateObject
{
public:
    static constexpr const char* c_SaveKeyInfix = "_NeedCurrency_";

    // One amount asked, in display and save order.
    struct Need
    {
        const CurrencyData* m_Data = nullptr; // authored
        int32_t m_Count = 0;                  // authored: the amount asked
        int32_t m_GivenCount = 0;             // paid so far, from the save
        // Sent but not landed yet: the panel shows it as still missing.
        int32_t m_InFlightCount = 0;

        int32_t GetGivenCount() const { return m_GivenCount; }
        void SetGivenCount(int32_t _Value) { m_GivenCount = _Value; }
        int32_t GetRemCount() const { return m_Count - m_GivenCount; }
        bool IsValidated() const { return m_GivenCount >= m_Count; }

        void Reflect(Engine::Reflector& _R);
    };

    // Raised once, in the call that pays the last amount.
    Engine::Event<> onValidated;

    // Authored.
    Engine::TemplateRef m_CurrencyUIPrefab; // absent: no panel
    std::vector<Need> m_Needs;
    glm::vec3 m_UILocalPos{0.f};
    glm::vec2 m_UIOffsets{0.f};

    // Payment is accepted and the panel shown while enabled.
    void SetEnabled(bool _Enabled);
    bool IsEnabled() const { return m_IsEnabled; }
    bool IsValidated() const { return m_IsValidated; }
    // 1 once validated; otherwise what was paid of the sum asked, in [0, 1].
    float GetProgression() const;
    // The level-save key of the need at _Index (completed with the position by the save manager).
    std::string GetSaveKey(size_t _Index) const;
    // Absent when every amount was met on creation.
    WorldCurrencyUI* GetCurrencyUI() const;

    // --- INeedCurrency -------------------------------------------------------------------------
    bool CanGiveCurrency() const override;
    bool CanGiveCurrency(const CurrencyData* _Currency) const override;
    bool CanGiveCurrency(const CurrencyData* _Currency, int32_t _Amount) const override;
    // What is still missing of this currency (its first need); 0 when none asks for it.
    int32_t GetCurrencyAmount(const CurrencyData* _Currency) const override;
    // Counts the amount into the need of the piece's currency (not when it is more than what is
    // missing), flies the piece in and validates at once when everything is met.
    void GiveCurrency(Currency* _Piece, int32_t _Amount) override;

    // --- IStateObject ----------------------------------------------------------------------------
    const char* GetStateKind() const override { return "NeedCurrency"; }
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;

private:
    void CreatePanel();
    void RefreshPanel();
    void OnPieceLanded(size_t _Need, int32_t _Amount);

    Engine::Ref<SaveManager> m_SaveManager;
    // Its value before the owner's first SetEnabled is authored.
    bool m_IsEnabled = false;
    bool m_IsValidated = false;
    Engine::Ref<WorldCurrencyUI> m_CurrencyUI;
};
