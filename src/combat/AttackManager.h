// AttackManager: the registry of fight participants; finds the nearest living foe of a team.
#pragma once

#include "combat/IAttack.h"
#include "frame/SingletonMB.h"

#include <vector>

class AttackManager : public SingletonMB<AttackManager>
{
public:
    void RegisterAttack(IAttack* _Attack);
    // Nothing when it is not registered.
    void UnregisterAttack(IAttack* _Attack);
    // The living participant of another team than _TeamIndex whose attack position is nearest to _From
    // (3D), within _Range; the earlier registered on equal distances; null when there is none.
    IAttack* FindNearestAttack(int _TeamIndex, const glm::vec3& _From, float _Range) const;

private:
    std::vector<Engine::Ref<IAttack>> m_Attacks;
};
