// GoalStep_CollectFromWorkerHouse: pick up m_Amount pieces from a worker house's tray. The text
// counts the pieces picked there since the step began.
//
//   {"type": "GoalStep_CollectFromWorkerHouse", "m_WorkerHouse": "Workers/WorkerHouse/Tray",
//    "m_CurrencyData": "Currencies/Stone", "m_Amount": 2,
//    "m_WordingFormat": "Pick up what the worker brings%n%v/%v %i"}
#pragma once

#include "goals/ShownGoalStep.h"

class CurrencyData;
class CurrencyZone_Pickable;

class GoalStep_CollectFromWorkerHouse : public ShownGoalStep
{
public:
    // Authored.
    const CurrencyData* m_CurrencyData = nullptr; // the icon
    Engine::Ref<CurrencyZone_Pickable> m_WorkerHouse;
    int m_Amount = 1;

    void Reflect(Engine::Reflector& _R) override;

protected:
    bool IsTaskDone() override { return !m_WorkerHouse; }
    void Watch(Engine::Subscriptions& _Watch) override;
    Engine::GameObject* GetTarget() override;
    std::vector<int> GetWordingValues() override { return {m_AmountPicked, m_Amount}; }
    std::string GetWordingIcon() const override;
    const char* GetWordingField() const override { return "m_WordingFormat"; }

private:
    int m_AmountPicked = 0;
};
