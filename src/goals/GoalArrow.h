// GoalArrow: the marker a goal step places over its target; its model spins about its own vertical
// axis. It also carries the screen-edge marker of its target (a Target component on its object).
//
//   {"type": "GoalArrow", "m_ModelTr": "Model", "m_RotSpeed": 120}
#pragma once

#include "platform/core/Component.h"

class GoalArrow : public Engine::Component
{
public:
    // Authored.
    Engine::Ref<Engine::GameObject> m_ModelTr;
    float m_RotSpeed = 90.f; // degrees per second

    void Reflect(Engine::Reflector& _R) override;
    void Update() override;
};
