// TutoArrow: an arrow on the ground plane that turns to point at a target (the height difference is
// ignored). Without a target it stays as it is.
//
//   {"type": "TutoArrow", "m_ArrowTr": "Arrow"}
#pragma once

#include "platform/core/Component.h"

class TutoArrow : public Engine::Component
{
public:
    Engine::Ref<Engine::GameObject> m_ArrowTr; // authored

    void SetTarget(Engine::GameObject* _Target) { m_Target = _Target; }

    void Reflect(Engine::Reflector& _R) override;
    void Update() override;

private:
    Engine::Ref<Engine::GameObject> m_Target;
};
