/*
 * Builds a goal step around whatever repairable the derived kind returns. A null one counts as
 * done, so the step ends at its start instead of holding up the sequence.
 */
#include "goals/RepairGoalStep.h"

#include "economy/NeedCurrency.h"
#include "revival/Revivable_Repairable.h"

bool RepairGoalStep::IsTaskDone()
{
    const Revivable_Repairable* repairable = GetRepairable();
    return !repairable || repairable->IsRepaired();
}

void RepairGoalStep::Watch(Engine::Subscriptions& _Watch)
{
    const Revivable_Repairable* repairable = GetRepairable();
    // The payment event itself completes the step; IsRepaired is not asked again.
    if (NeedCurrency* need = repairable ? repairable->m_NeedCurrency.Get() : nullptr)
        _Watch += need->onValidated.Subscribe([this] { Complete(); });
}

Engine::GameObject* RepairGoalStep::GetTarget()
{
    Revivable_Repairable* repairable = GetRepairable();
    return repairable ? repairable->GetGameObject() : nullptr;
}
