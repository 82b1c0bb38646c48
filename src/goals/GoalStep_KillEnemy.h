// GoalStep_KillEnemy: kill m_Amount of the listed enemies. An arrow stands over each living one
// until it is first hit; the pan tours the living ones. The text counts the listed enemies dead or
// gone (saved dead, they are gone on load). It ends at m_Amount, or once none is left alive.
//
//   {"type": "GoalStep_KillEnemy", "m_Enemies": ["Enemies/CrawlerNest/Crawler1"], "m_Amount": 1,
//    "m_WordingFormat": "Shoot the crawlers%n%v/%v"}
#pragma once

#include "goals/ShownGoalStep.h"

class Enemy;

class GoalStep_KillEnemy : public ShownGoalStep
{
public:
    // Authored.
    std::vector<Engine::Ref<Enemy>> m_Enemies;
    int m_Amount = 1;

    void Reflect(Engine::Reflector& _R) override;

    // The first listed enemy alive.
    Engine::GameObject* GetTarget() override { return GetFirstTarget(); }

protected:
    bool IsTaskDone() override;
    void Watch(Engine::Subscriptions& _Watch) override;
    std::vector<Engine::GameObject*> GetTargets() override;
    std::vector<int> GetWordingValues() override { return {GetKilledCount(), m_Amount}; }
    const char* GetWordingField() const override { return "m_WordingFormat"; }

private:
    int GetKilledCount() const;
};
