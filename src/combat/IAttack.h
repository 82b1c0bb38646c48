// IAttack: a participant in a fight — the astronaut (team 0) or an enemy (team 1).
#pragma once

#include <glm/glm.hpp>

class IAttack
{
public:
    virtual ~IAttack() = default;

    virtual int GetAttackTeam() const = 0;
    // Where it stands.
    virtual glm::vec3 GetAttackPosition() const = 0;
    // Where shots at it aim: its position raised by 0.5.
    virtual glm::vec3 GetAttackTarget() const = 0;
    virtual bool IsDead() const = 0;
    virtual void TakeDamage(IAttack* _Attacker, float _Damage) = 0;
    // How close a bullet must come to hit it.
    virtual float GetToleranceDistance() const = 0;
};
