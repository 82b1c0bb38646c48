/*
 * Completes when the machine's NeedCurrency is validated; a missing machine counts as done from
 * the start.
 */
#include "goals/GoalStep_UnlockExtractor.h"

#include "economy/NeedCurrency.h"
#include "platform/content/Registry.h"
#include "production/GenerateCurrency.h"

REGISTER_COMPONENT(GoalStep_UnlockExtractor);

bool GoalStep_UnlockExtractor::IsTaskDone()
{
    const GenerateCurrency* machine = m_Extractor.Get();
    return !machine || machine->IsUnlocked();
}

void GoalStep_UnlockExtractor::Watch(Engine::Subscriptions& _Watch)
{
    const GenerateCurrency* machine = m_Extractor.Get();
    // Either link may be null, the machine or its NeedCurrency; then nothing is subscribed.
    if (NeedCurrency* need = machine ? machine->m_NeedCurrency.Get() : nullptr)
        _Watch += need->onValidated.Subscribe([this] { Complete(); });
}
