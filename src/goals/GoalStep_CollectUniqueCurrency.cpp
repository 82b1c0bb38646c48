/*
 * Completes when the one referenced piece is collected, however many others of its currency are
 * picked up. The text stays at 0 of 1, since the only possible progress ends the step.
 */
#include "goals/GoalStep_CollectUniqueCurrency.h"

#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

REGISTER_COMPONENT(GoalStep_CollectUniqueCurrency);

void GoalStep_CollectUniqueCurrency::Reflect(Engine::Reflector& _R)
{
    ShownGoalStep::Reflect(_R);
    _R.Field("m_TargetCurrency", m_TargetCurrency);
}

bool GoalStep_CollectUniqueCurrency::IsTaskDone()
{
    const Currency* piece = m_TargetCurrency.Get();
    // The null test comes first: a piece already gone counts as done and is not asked for its
    // state.
    return !piece || piece->IsCollected();
}

Engine::GameObject* GoalStep_CollectUniqueCurrency::GetTarget()
{
    Currency* piece = m_TargetCurrency.Get();
    return piece ? piece->GetGameObject() : nullptr;
}

std::string GoalStep_CollectUniqueCurrency::GetWordingIcon() const
{
    const Currency* piece = m_TargetCurrency.Get();
    // The icon needs both the piece and its currency data; without either the name is empty.
    return piece && piece->m_CurrencyData ? piece->m_CurrencyData->m_SaveKey : "";
}

void GoalStep_CollectUniqueCurrency::Watch(Engine::Subscriptions& _Watch)
{
    if (Currency* piece = m_TargetCurrency.Get())
        _Watch += piece->onCollected.Subscribe(
            [this](Currency* _Piece)
            {
                if (_Piece == m_TargetCurrency.Get())
                    Complete();
            });
}
