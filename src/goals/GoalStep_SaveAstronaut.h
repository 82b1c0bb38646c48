// GoalStep_SaveAstronaut: bring air to stranded workers. An arrow stands over each worker still
// waiting for help and goes when it is rescued; the pan tours them all. The step ends once every
// listed worker is rescued (done already when all are, or gone).
//
//   {"type": "GoalStep_SaveAstronaut", "m_Astronauts": ["Workers/Worker"], "m_Icon": "Worker",
//    "m_Wording": "Bring air to the stranded worker %i"}
#pragma once

#include "goals/ShownGoalStep.h"

class Revivable_Worker;

class GoalStep_SaveAstronaut : public ShownGoalStep
{
public:
    // Authored.
    std::vector<Engine::Ref<Revivable_Worker>> m_Astronauts;
    std::string m_Icon;

    void Reflect(Engine::Reflector& _R) override;

    // The first worker still waiting for help.
    Engine::GameObject* GetTarget() override { return GetFirstTarget(); }

protected:
    bool IsTaskDone() override { return GetTargets().empty(); }
    void Watch(Engine::Subscriptions& _Watch) override;
    std::vector<Engine::GameObject*> GetTargets() override;
    std::string GetWordingIcon() const override { return m_Icon; }
};
