// RVSpot_Timed: a spot that offers its bonus again m_DelayBeforeReappear seconds after any activation
// of that bonus, from its own offer or from any other; meanwhile it holds none.
#pragma once

#include "bonus/RVSpot.h"

class RVSpot_Timed : public RVSpot
{
public:
    // Authored.
    float m_DelayBeforeReappear = 60.f;

    bool IsWaiting() const { return m_IsWaiting; }
    float GetRemainingTime() const { return m_RemainingTime; }

    // --- IStateObject: adds "timeLeft" (null while not waiting) -------------------------------------
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Revive(bool _Immediate) override;
    void Start() override;
    void Update() override;

protected:
    void OnBonusActivated(const RVBonusData* _Bonus, glm::vec3 _Position, bool _Enabled) override;
    const char* GetSpotState() const override;

private:
    bool m_IsWaiting = false;
    float m_RemainingTime = 0.f;
};
