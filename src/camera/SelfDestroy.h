// SelfDestroy: removes its object once a delay of game time has passed (effect instances).
#pragma once

#include "platform/core/Component.h"

class SelfDestroy : public Engine::Component
{
public:
    float m_Delay = 1.f;
    double m_Time = 0.0; // game time at creation

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void Update() override;
};
