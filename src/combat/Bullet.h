// Bullet: a shot from one fight participant at another.
#pragma once

#include "combat/IAttack.h"
#include "platform/core/Component.h"

class Bullet : public Engine::Component
{
public:
    // Sets the shooter and the target and starts the flight.
    void Launch(IAttack* _Attacker, IAttack* _Targetable);

    IAttack* GetAttacker() const { return m_Attacker.Get(); }
    IAttack* GetTargetable() const { return m_Targetable.Get(); }

private:
    Engine::Ref<IAttack> m_Attacker;
    Engine::Ref<IAttack> m_Targetable;
};
