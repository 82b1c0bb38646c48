/*
 * Builds the opponents of the combat tests as live scene objects and wires the component
 * references between them by hand. Enemies come first, since a group takes pointers to ones that
 * already exist and keeps them in the order given. The blocker lookup then lets a test watch the
 * guarded object shrink and disappear.
 */
#include "combat/CombatFixture.h"

#include "combat/LifeBar.h"
#include "platform/physics/Colliders.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Text.h"

using namespace Engine;

Enemy* CombatTest::AddEnemy(const std::string& _Name, glm::vec3 _Position, GameObject* _Parent)
{
    GameObject* object = Create(_Name, _Parent);
    object->SetPosition(_Position);
    GameObject* bar = Create("LifeBar", object);
    LifeBar* life = bar->AddComponent<LifeBar>();
    life->m_CanvasGroup = bar->AddComponent<UI::FadeGroup>();
    Enemy* enemy = object->AddComponent<Enemy>();
    enemy->m_Rigidbody = object->AddComponent<Rigidbody>();
    enemy->m_LifeBar = life;
    enemy->m_BulletPrefab = Template("FX/Bullet");
    return enemy;
}

EnemyCollectible* CombatTest::AddGroup(const std::vector<Enemy*>& _Enemies)
{
    GameObject* group = Create("Group");
    GameObject* counter = Create("Counter", group);
    GameObject* blocker = Create("Blocker", group);
    blocker->SetLocalScale({1.f, 2.f, 1.f});
    EnemyCollectible* guard = group->AddComponent<EnemyCollectible>();
    for (Enemy* enemy : _Enemies)
        guard->m_Enemies.emplace_back(enemy);
    guard->m_CounterContainer = counter;
    guard->m_CounterText = Create("Text", counter)->AddComponent<UI::Text>();
    guard->m_BlockerTr = blocker;
    // With one second to sink, a test can look halfway, at about height 1, and again just past the
    // end.
    guard->m_DestroyDuration = 1.f;
    return guard;
}

GameObject* CombatTest::Blocker() const
{
    // Searched anew on each call, so it follows a relaunch. Null means either no group in the
    // scene or a blocker already destroyed.
    const EnemyCollectible* guard = FindObjectOfType<EnemyCollectible>();
    return guard ? guard->m_BlockerTr.Get() : nullptr;
}
