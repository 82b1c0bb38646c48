/*
 * Completes on the extractor's first onPickCurrency; a missing machine is not watched, since
 * IsTaskDone already counts it as done.
 */
#include "goals/GoalStep_CollectFromExtractor.h"

#include "platform/content/Registry.h"
#include "production/GenerateCurrency.h"

REGISTER_COMPONENT(GoalStep_CollectFromExtractor);

void GoalStep_CollectFromExtractor::Watch(Engine::Subscriptions& _Watch)
{
    if (GenerateCurrency* machine = m_Extractor.Get())
        _Watch += machine->onPickCurrency.Subscribe([this] { Complete(); });
}
