/*
 * Keeps references to the fight participants that register themselves and answers nearest-foe
 * queries by scanning them all. Rewards are paid by a sequence that runs on after GiveReward has
 * returned.
 */
#include "combat/AttackManager.h"

#include "platform/content/Registry.h"
#include "platform/core/Scene.h"

#include <algorithm>

using namespace Engine;

REGISTER_COMPONENT(AttackManager);

void AttackManager::RegisterAttack(IAttack* _Attack)
{
    m_Attacks.emplace_back(_Attack);
}

void AttackManager::UnregisterAttack(IAttack* _Attack)
{
    auto it = std::find(m_Attacks.begin(), m_Attacks.end(), Ref<IAttack>(_Attack));
    if (it != m_Attacks.end())
        m_Attacks.erase(it);
}

IAttack* AttackManager::FindNearestAttack(int _TeamIndex, const glm::vec3& _From, float _Range) const
{
    IAttack* nearest = nullptr;
    float best = _Range;
    for (const Ref<IAttack>& ref : m_Attacks)
    {
        IAttack* attack = ref.Get();
        if (!attack || attack->IsDead() || attack->GetAttackTeam() == _TeamIndex)
            continue;
        const float distance = glm::length(attack->GetAttackPosition() - _From);
        // The range is inclusive, and a later candidate must be strictly nearer. With _Range 5 and
        // foes at 5, 5 and 4 in that order, the first is taken, the second skipped and the third
        // returned.
        if (distance <= best && (!nearest || distance < best))
        {
            nearest = attack;
            best = distance;
        }
    }
    return nearest;
}

void AttackManager::GiveReward(const glm::vec3& _FromPos, const std::vector<CurrencyPack>& _Rewards)
{
    if (!m_Player)
        m_Player = FindObjectOfType<IRewardReceiver>();
    StartSequence(GiveRewardSequence(_FromPos, _Rewards));
}

// Takes its arguments by value: the sequence outlives the call, and the dying enemy that owns the
// packs may be destroyed between two waits.
Sequence AttackManager::GiveRewardSequence(glm::vec3 _FromPos, std::vector<CurrencyPack> _Rewards)
{
    for (const CurrencyPack& pack : _Rewards)
    {
        if (IRewardReceiver* player = m_Player.Get())
            player->GiveCurrency(pack.m_Data, pack.m_Amount, true, true, _FromPos);
        co_await WaitSeconds(c_RewardDelay);
    }
}
