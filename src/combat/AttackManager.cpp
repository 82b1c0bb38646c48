#include "combat/AttackManager.h"

#include "platform/content/Registry.h"

#include <algorithm>

REGISTER_COMPONENT(AttackManager);

void AttackManager::RegisterAttack(IAttack* _Attack)
{
    m_Attacks.emplace_back(_Attack);
}

void AttackManager::UnregisterAttack(IAttack* _Attack)
{
    auto it = std::find(m_Attacks.begin(), m_Attacks.end(), Engine::Ref<IAttack>(_Attack));
    if (it != m_Attacks.end())
        m_Attacks.erase(it);
}

IAttack* AttackManager::FindNearestAttack(int _TeamIndex, const glm::vec3& _From, float _Range) const
{
    IAttack* nearest = nullptr;
    float best = _Range;
    for (const Engine::Ref<IAttack>& ref : m_Attacks)
    {
        IAttack* attack = ref.Get();
        if (!attack || attack->IsDead() || attack->GetAttackTeam() == _TeamIndex)
            continue;
        const float distance = glm::length(attack->GetAttackPosition() - _From);
        if (distance <= best && (!nearest || distance < best))
        {
            nearest = attack;
            best = distance;
        }
    }
    return nearest;
}
