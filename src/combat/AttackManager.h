// AttackManager: the registry of fight participants. It finds the nearest living foe of a team and
// hands a killed enemy's rewards to the astronaut, one pack after another.
#pragma once

#include "combat/CombatLinks.h"
#include "combat/IAttack.h"
#include "economy/CurrencyPack.h"
#include "frame/SingletonMB.h"

#include <vector>

class AttackManager : public SingletonMB<AttackManager>
{
public:
    static constexpr float c_RewardDelay = 0.2f; // seconds between two packs

    void RegisterAttack(IAttack* _Attack);
    // Nothing when it is not registered.
    void UnregisterAttack(IAttack* _Attack);
    // The living participant of another team than _TeamIndex whose attack position is nearest to _From
    // (3D), within _Range; the earlier registered on equal distances; null when there is none.
    IAttack* FindNearestAttack(int _TeamIndex, const glm::vec3& _From, float _Range) const;
    // Each pack in order flies from _FromPos into the astronaut's stack, c_RewardDelay apart.
    void GiveReward(const glm::vec3& _FromPos, const std::vector<CurrencyPack>& _Rewards);

private:
    Engine::Sequence GiveRewardSequence(glm::vec3 _FromPos, std::vector<CurrencyPack> _Rewards);

    std::vector<Engine::Ref<IAttack>> m_Attacks;
    // Looked up when first needed: the astronaut comes with the level, after the managers.
    Engine::Ref<IRewardReceiver> m_Player;
};
