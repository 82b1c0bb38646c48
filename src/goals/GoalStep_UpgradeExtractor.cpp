/*
 * Completes once an extractor's level reaches the authored one, using the same test at the start
 * and on each upgrade.
 */
#include "goals/GoalStep_UpgradeExtractor.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "production/GenerateCurrency.h"

REGISTER_COMPONENT(GoalStep_UpgradeExtractor);

void GoalStep_UpgradeExtractor::Reflect(Engine::Reflector& _R)
{
    ExtractorGoalStep::Reflect(_R);
    _R.Field("m_UpgradeLevel", m_UpgradeLevel);
}

bool GoalStep_UpgradeExtractor::IsTaskDone()
{
    const GenerateCurrency* machine = m_Extractor.Get();
    return !machine || machine->GetLevel() >= m_UpgradeLevel;
}

void GoalStep_UpgradeExtractor::Watch(Engine::Subscriptions& _Watch)
{
    if (GenerateCurrency* machine = m_Extractor.Get())
        _Watch += machine->onUpgrade.Subscribe(
            [this]
            {
                // The event carries no level, so the machine is asked again: with m_UpgradeLevel
                // 3, level 2 keeps the step running.
                if (IsTaskDone())
                    Complete();
            });
}
