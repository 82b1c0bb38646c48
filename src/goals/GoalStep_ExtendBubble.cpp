/*
 * Applies the same level rule twice: to the spot's state when asked whether the task is already
 * done, and to the level each onInflate event brings.
 */
#include "goals/GoalStep_ExtendBubble.h"

#include "oxygen/Circle.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "revival/BubbleSpot.h"

REGISTER_COMPONENT(GoalStep_ExtendBubble);

void GoalStep_ExtendBubble::Reflect(Engine::Reflector& _R)
{
    ShownGoalStep::Reflect(_R);
    _R.Field("m_BubbleSpot", m_BubbleSpot);
    _R.Field("m_InflateUnlock", m_InflateUnlock);
    _R.Field("m_InflateLevel", m_InflateLevel);
}

bool GoalStep_ExtendBubble::IsTaskDone()
{
    const BubbleSpot* spot = m_BubbleSpot.Get();
    if (!spot)
        return true;
    // With m_InflateLevel 2 and m_InflateUnlock off, level 1 is not enough; with it on, the level
    // is ignored. A spot not inflated fails either way, whatever its level number.
    return spot->IsInflated() && (m_InflateUnlock || spot->GetInflateLevel() >= m_InflateLevel);
}

Engine::GameObject* GoalStep_ExtendBubble::GetTarget()
{
    BubbleSpot* spot = m_BubbleSpot.Get();
    return spot ? spot->GetGameObject() : nullptr;
}

void GoalStep_ExtendBubble::Watch(Engine::Subscriptions& _Watch)
{
    if (BubbleSpot* spot = m_BubbleSpot.Get())
        _Watch += spot->onInflate.Subscribe(
            [this](int _InflateLevel)
            {
                if (m_InflateUnlock || _InflateLevel >= m_InflateLevel)
                    Complete();
            });
}
