// DeskGoalStep: the common ground of the steps about the character desk — the arrow over the desk,
// and done already once an upgrade has reached a level.
//
//   {"m_DeskTr": "Desk", "m_UpgradeData": "Upgrades/Speed", "m_UpgradeLevel": 1}
#pragma once

#include "goals/ShownGoalStep.h"

class UpgradeData;

class DeskGoalStep : public ShownGoalStep
{
public:
    // Authored.
    Engine::Ref<Engine::GameObject> m_DeskTr;
    const UpgradeData* m_UpgradeData = nullptr;
    int m_UpgradeLevel = 1;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;

protected:
    bool IsTaskDone() override;
    Engine::GameObject* GetTarget() override { return m_DeskTr.Get(); }
};
