// Revivable_WorkerHouse: the home of rescued workers, a repairable. Once repaired its workers bring
// their harvest into its pickable zone, where the astronaut collects it. A house repaired before the
// game was closed also fills its zone with what was earned meanwhile: one piece for every
// c_EarningsFrequency seconds since the last saved date, as many as there are free slots, and every
// free slot once the game stayed closed past the first reminder; a clock set back earns nothing.
//
// The earnings need the repaired state, which the circle registry restores when it gives every
// revivable its first verdict (Init, at the registry's start): the house counts them right there,
// after its own Init, and never in a Start of its own whose order against the registry's is luck.
//
//   {"type": "Revivable_WorkerHouse", "m_NeedCurrency": "Need", "m_CurrencyZone": "Zone"}
#pragma once

#include "revival/Revivable_Repairable.h"

#include <chrono>
#include <cstdint>

class Currency;
class CurrencyZone;

class Revivable_WorkerHouse : public Revivable_Repairable
{
public:
    static constexpr int64_t c_EarningsFrequency = 500; // seconds of absence per piece

    Engine::Ref<CurrencyZone> m_CurrencyZone; // authored, required

    // The zone has a free slot.
    bool CanAddCurrency() const;
    // Puts the piece into the zone (saved); false, and the piece left to its holder, when the zone is
    // full.
    bool AddCurrency(Currency* _Currency);
    // Where the workers wait: the zone.
    glm::vec3 GetWorkerTarget() const;
    // Pieces earned over _Elapsed for a zone with _FreeSlots free slots.
    static int32_t GetEarnings(std::chrono::seconds _Elapsed, int32_t _FreeSlots);

    void Init(bool _IsRevived) override;

    // --- IStateObject: adds "pieces" (held by the zone) ---------------------------------------------
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;

private:
    void EarnOffline();
};
