// Bullet: a shot from one fight participant at another. Launched where it stands, it flies at
// m_Speed straight to the aim point its target had at launch, raised on the way by an arc of
// m_HeightFactor × the distance shaped by m_HeightCurve when m_HasHeight. After each step it touches
// the target when it is within the target's tolerance on the ground plane, and deals m_Damage once;
// a target that moved away makes it miss at the end of the flight, and a target that is gone ends
// it at once. Either way the bullet destroys itself.
//
//   {"type": "Bullet", "m_Speed": 14, "m_HasHeight": true, "m_HeightFactor": 0.15,
//    "m_HeightCurve": [[0, 0, 0, 4], [0.5, 1, 0, 0], [1, 0, -4, 0]], "m_Damage": 1}
#pragma once

#include "combat/IAttack.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"

class Bullet : public Engine::Component
{
public:
    // Authored.
    float m_Speed = 12.f; // units per second
    bool m_HasHeight = false;
    float m_HeightFactor = 0.2f;
    Engine::AnimationCurve m_HeightCurve;
    int m_Damage = 1;

    // Sets the shooter and the target and starts the flight.
    void Launch(IAttack* _Attacker, IAttack* _Targetable);

    IAttack* GetAttacker() const { return m_Attacker.Get(); }
    IAttack* GetTargetable() const { return m_Targetable.Get(); }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;

private:
    Engine::Sequence Fly();
    bool IsOnTarget() const;
    void TouchTarget();

    Engine::Ref<IAttack> m_Attacker;
    Engine::Ref<IAttack> m_Targetable;
    Engine::SequenceHandle m_Flight;
};
