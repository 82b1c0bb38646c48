// GoalStep_ExtendBubble: pay a bubble spot. With m_InflateUnlock its first inflation completes the
// step; otherwise the spot must reach level m_InflateLevel (a spot not inflated has reached none).
//
//   {"type": "GoalStep_ExtendBubble", "m_BubbleSpot": "Bubbles/Spots/VeinSpot", "m_InflateUnlock": true,
//    "m_Wording": "Pay the bubble spot to make air"}
#pragma once

#include "goals/ShownGoalStep.h"

class BubbleSpot;

class GoalStep_ExtendBubble : public ShownGoalStep
{
public:
    // Authored.
    Engine::Ref<BubbleSpot> m_BubbleSpot;
    bool m_InflateUnlock = true;
    int m_InflateLevel = 1;

    void Reflect(Engine::Reflector& _R) override;

protected:
    bool IsTaskDone() override;
    void Watch(Engine::Subscriptions& _Watch) override;
    Engine::GameObject* GetTarget() override;
};
