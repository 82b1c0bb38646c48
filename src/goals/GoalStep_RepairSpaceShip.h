// GoalStep_RepairSpaceShip: pay the spaceship to repair it. Its arrow floats 3 units above the ship.
//
//   {"type": "GoalStep_RepairSpaceShip", "m_SpaceShip": "World/SpaceShip", "m_SpaceShipIcon": "SpaceShip",
//    "m_WordingFormat": "Repair the spaceship %i"}
#pragma once

#include "goals/RepairGoalStep.h"

class GoalStep_RepairSpaceShip : public RepairGoalStep
{
public:
    static constexpr float c_ArrowHeight = 3.f;

    // Authored.
    Engine::Ref<Revivable_Repairable> m_SpaceShip;
    std::string m_SpaceShipIcon;

    void Reflect(Engine::Reflector& _R) override;

protected:
    Revivable_Repairable* GetRepairable() const override { return m_SpaceShip.Get(); }
    glm::vec3 GetArrowOffset() const override { return {0.f, c_ArrowHeight, 0.f}; }
    std::string GetWordingIcon() const override { return m_SpaceShipIcon; }
};
