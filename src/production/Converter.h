// Converter: a repairable machine that turns pieces of some currencies into one piece of another.
// Once repaired its input zones take pieces; when every input zone holds its count of settled pieces
// and the output zone has room, the inputs fly into the machine and vanish, and after the production
// time one piece of the target currency lands in the output zone. The input zones' saved counts drop
// only then, so a conversion cut short by closing the game loses nothing: the inputs are back in
// their zones on the next load. A piece of the target currency turns in its container for show.
//
//   {"type": "Converter", "m_NeedCurrency": "RepairZone", "m_TargetCurrency": "Currencies/Crystal",
//    "m_Needs": [{"m_Data": "Currencies/Stone", "m_Count": 2, "m_CurrencyZone": "StoneInput"}],
//    "m_TargetZone": "Output", "m_CurrencyContainer": "Display", "m_GenDuration": 4}
#pragma once

#include "platform/core/Sequence.h"
#include "revival/Revivable_Repairable.h"

#include <cstdint>
#include <vector>

class Currency;
class CurrencyData;
class CurrencyZone_Dropable;
class CurrencyZone_Pickable;

class Converter : public Revivable_Repairable
{
public:
    // The pieces of one currency a conversion takes, and the zone they are dropped into.
    struct Need
    {
        const CurrencyData* m_Data = nullptr;
        int32_t m_Count = 1;
        Engine::Ref<CurrencyZone_Dropable> m_CurrencyZone;

        void Reflect(Engine::Reflector& _R);
    };

    static constexpr float c_SwallowDuration = 0.5f; // the inputs' flight into the machine

    // Authored, with the repairable's fields.
    std::vector<Need> m_Needs;
    const CurrencyData* m_TargetCurrency = nullptr;
    Engine::Ref<CurrencyZone_Pickable> m_TargetZone;
    Engine::Ref<Engine::GameObject> m_CurrencyContainer; // may be absent: no display
    float m_GenDuration = 5.f;                           // seconds of one conversion at speed factor 1
    float m_ContainerRotSpeed = 90.f;                    // degrees per second

    bool IsGenerating() const { return m_IsGenerating; }
    // The production time of the conversions that start waiting from now on.
    float GetGenDuration() const { return m_RGenDuration; }

    // The input zones take pieces exactly while the converter is repaired.
    void RefreshState() override;
    void OnNeedValidated() override;

    // --- IStateObject: adds "input" {currency: settled pieces}, "output" (pieces), "converting" and
    // "makes" (the target currency's key).
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Update() override;

private:
    bool CanConvert() const;
    void EnableInputs();
    Engine::Sequence Convert(std::vector<Engine::Ref<Currency>> _Inputs);

    bool m_IsGenerating = false;
    float m_RGenDuration = 5.f;
    float m_ContainerAngle = 0.f; // degrees
    Engine::Subscription m_SpeedChanged;
};
