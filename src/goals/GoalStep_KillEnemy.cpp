#include "goals/GoalStep_KillEnemy.h"

#include "combat/Enemy.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

REGISTER_COMPONENT(GoalStep_KillEnemy);

void GoalStep_KillEnemy::Reflect(Engine::Reflector& _R)
{
    ShownGoalStep::Reflect(_R);
    _R.Field("m_Enemies", m_Enemies);
    _R.Field("m_Amount", m_Amount);
}

int GoalStep_KillEnemy::GetKilledCount() const
{
    int killed = 0;
    for (const Engine::Ref<Enemy>& ref : m_Enemies)
        killed += !ref || ref->IsDead() ? 1 : 0;
    return killed;
}

std::vector<Engine::GameObject*> GoalStep_KillEnemy::GetTargets()
{
    std::vector<Engine::GameObject*> living;
    for (const Engine::Ref<Enemy>& ref : m_Enemies)
        if (Enemy* enemy = ref.Get(); enemy && !enemy->IsDead())
            living.push_back(enemy->GetGameObject());
    return living;
}

// An amount above the enemies listed would never be reached: the last death ends the step too.
bool GoalStep_KillEnemy::IsTaskDone()
{
    return GetKilledCount() >= m_Amount || GetTargets().empty();
}

void GoalStep_KillEnemy::Watch(Engine::Subscriptions& _Watch)
{
    for (const Engine::Ref<Enemy>& ref : m_Enemies)
    {
        Enemy* enemy = ref.Get();
        if (!enemy || enemy->IsDead())
            continue;
        // The first hit shows the player the enemy is theirs: its arrow goes.
        _Watch += enemy->onHit.Subscribe([this](Enemy* _Enemy) { RemoveArrow(_Enemy->GetGameObject()); });
        _Watch += enemy->onDied.Subscribe(
            [this](Enemy*, bool)
            {
                RefreshWording();
                if (IsTaskDone())
                    Complete();
            });
    }
}
