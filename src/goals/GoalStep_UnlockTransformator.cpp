/*
 * Supplies the shared repair step with an authored converter: the base uses it for the done check,
 * the payment watch and the target, while the icon comes from the converter's target currency.
 */
#include "goals/GoalStep_UnlockTransformator.h"

#include "economy/CurrencyData.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "production/Converter.h"

REGISTER_COMPONENT(GoalStep_UnlockTransformator);

void GoalStep_UnlockTransformator::Reflect(Engine::Reflector& _R)
{
    RepairGoalStep::Reflect(_R);
    _R.Field("m_Transformator", m_Transformator);
}

Revivable_Repairable* GoalStep_UnlockTransformator::GetRepairable() const
{
    return m_Transformator.Get();
}

std::string GoalStep_UnlockTransformator::GetWordingIcon() const
{
    const Converter* converter = m_Transformator.Get();
    return converter && converter->m_TargetCurrency ? converter->m_TargetCurrency->m_SaveKey : "";
}
