/*
 * Counts down the deaths of the listed enemies through their onDied events and removes the blocker
 * when the count reaches zero. Awake sets the count and subscribes, and OnEnemyDied does the rest,
 * for kills in play and for deaths restored on load alike. The subscription list runs parallel to
 * m_Enemies, so an enemy's index finds its subscription.
 */
#include "combat/EnemyCollectible.h"

#include "camera/FollowCamera.h"
#include "combat/Enemy.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Engine;

REGISTER_COMPONENT(EnemyCollectible);

void EnemyCollectible::Reflect(Reflector& _R)
{
    _R.Field("m_Enemies", m_Enemies);
    _R.Field("m_CounterContainer", m_CounterContainer);
    _R.Field("m_CounterText", m_CounterText);
    _R.Field("m_BlockerTr", m_BlockerTr);
    _R.Field("m_FollowCamera", m_FollowCamera);
    _R.Field("m_UIPos", m_UIPos);
    _R.Field("m_UIOffset", m_UIOffset);
    _R.Field("m_DestroyDuration", m_DestroyDuration);
    _R.Field("m_DestroyCurve", m_DestroyCurve);
}

std::string EnemyCollectible::Validate() const
{
    // With no enemy no death ever comes, and the blocker stays for good.
    if (m_Enemies.empty())
        return "m_Enemies: at least one enemy guards the blocker";
    for (size_t i = 0; i < m_Enemies.size(); ++i)
        if (std::count(m_Enemies.begin(), m_Enemies.end(), m_Enemies[i]) > 1)
            return "m_Enemies[" + std::to_string(i) + "]: listed twice (its death would count twice)";
    if (!(m_DestroyDuration >= 0.f))
        return "m_DestroyDuration: seconds, at least 0";
    return {};
}

void EnemyCollectible::Awake()
{
    // Must come before RefreshCounter, which derives the killed number from it; otherwise the text
    // would start with all enemies killed.
    m_RemainingCount = GetEnemiesCount();
    RefreshCounter();
    if (FollowCamera* follow = m_FollowCamera.Get())
        follow->Init(m_UIPos, glm::vec2(m_UIOffset.x, m_UIOffset.y));
    // An entry that does not resolve still gets an empty subscription, which keeps the indices of
    // both lists equal. It also stays in the total.
    for (const Ref<Enemy>& ref : m_Enemies)
        if (Enemy* enemy = ref.Get())
            m_EnemySubscriptions.push_back(enemy->onDied.Subscribe([this](Enemy* _Enemy, bool _Immediate)
                                                                   { OnEnemyDied(_Enemy, _Immediate); }));
        else
            m_EnemySubscriptions.emplace_back();
}

void EnemyCollectible::RefreshCounter()
{
    if (UI::Text* text = m_CounterText.Get())
        text->SetText(std::to_string(GetNumberKilled()) + "/" + std::to_string(GetEnemiesCount()));
}

void EnemyCollectible::OnEnemyDied(Enemy* _Enemy, bool _Immediate)
{
    auto it = std::find(m_Enemies.begin(), m_Enemies.end(), Ref<Enemy>(_Enemy));
    if (it == m_Enemies.end())
        return;
    // Dropping the subscription makes each enemy count once.
    m_EnemySubscriptions[size_t(it - m_Enemies.begin())].Reset();
    // With two enemies the first death leaves 1 and shows "1/2"; the second leaves 0, shows "2/2"
    // and opens the way.
    --m_RemainingCount;
    RefreshCounter();
    if (m_RemainingCount == 0)
    {
        if (GameObject* counter = m_CounterContainer.Get())
            counter->SetActive(false);
        // The flag of the last death decides: if one enemy was saved dead and the other is killed
        // in play, the blocker sinks visibly.
        if (_Immediate)
        {
            if (GameObject* blocker = m_BlockerTr.Get())
                Destroy(blocker);
        }
        else
            StartSequence(SinkBlocker());
    }
    // Raised after the count is updated, so a listener reading GetNumberKilled sees this death
    // included.
    onEnemyKilled.Invoke();
}

Sequence EnemyCollectible::SinkBlocker()
{
    GameObject* blocker = m_BlockerTr.Get();
    if (!blocker)
        co_return;
    // Kept for the whole tween, so each step is computed from the starting height and not from the
    // already shrunken one.
    const glm::vec3 scale = blocker->GetLocalScale();
    co_await Tween(m_DestroyDuration,
                   [&](float _T)
                   {
                       // Looked up on each step, because something else may destroy the blocker
                       // while it sinks. From a height scale of 2, a curve value of 0.5 gives
                       // 1.0005; width and depth stay.
                       if (GameObject* sinking = m_BlockerTr.Get())
                           sinking->SetLocalScale(
                               {scale.x, Lerp(scale.y, c_SunkScale, m_DestroyCurve.Evaluate(_T)), scale.z});
                   });
    if (GameObject* sunk = m_BlockerTr.Get())
        Destroy(sunk);
}

void EnemyCollectible::WriteState(nlohmann::json& _Entry) const
{
    _Entry["killed"] = GetNumberKilled();
    _Entry["total"] = GetEnemiesCount();
    _Entry["blocker"] = bool(m_BlockerTr); // still standing (sinking counts)
}
