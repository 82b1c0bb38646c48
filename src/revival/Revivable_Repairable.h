// Revivable_Repairable: a revivable that asks for a second payment once revived. Its need zone
// takes payment only while it is revived and not repaired; the full payment repairs it for good
// (saved as the object state "Repairable" at its position) and plays its repaired look. Bridges,
// barrages and converters build on it.
#pragma once

#include "revival/Revivable_Payable.h"

#include <string>

class Revivable_Repairable : public Revivable_Payable
{
public:
    static constexpr const char* c_SaveKey = "Repairable";

    // Authored, with m_NeedCurrency (required).
    Engine::Ref<Engine::GameObject> m_RepairTransfosContainer; // may be absent
    bool m_NeedToTrack = false;
    std::string m_TrackingKey; // the progression event sent when repaired

    bool IsRepaired() const { return m_IsRepaired; }

    // Repaired shows the repaired look at once and keeps the zone off; otherwise the zone is on
    // exactly while the object is revived.
    void RefreshState() override;
    // Repairs for good: saved, tracked, and the repaired look animates.
    void OnNeedValidated() override;

    // --- IStateObject: adds "repaired" --------------------------------------------------------------
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;

protected:
    bool m_IsRepaired = false;
    std::vector<Engine::Ref<Transformation>> m_RepairTransfos;
};
