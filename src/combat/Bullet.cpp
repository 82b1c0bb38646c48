#include "combat/Bullet.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(Bullet);

void Bullet::Launch(IAttack* _Attacker, IAttack* _Targetable)
{
    m_Attacker = _Attacker;
    m_Targetable = _Targetable;
}
