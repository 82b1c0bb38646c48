/*
 * Takes the step's target and icon from one machine, looked up on each call so that a destroyed
 * one gives no target.
 */
#include "goals/ExtractorGoalStep.h"

#include "economy/CurrencyData.h"
#include "platform/content/Reflect.h"
#include "production/GenerateCurrency.h"

void ExtractorGoalStep::Reflect(Engine::Reflector& _R)
{
    ShownGoalStep::Reflect(_R);
    _R.Field("m_Extractor", m_Extractor);
}

Engine::GameObject* ExtractorGoalStep::GetTarget()
{
    GenerateCurrency* machine = m_Extractor.Get();
    return machine ? machine->GetGameObject() : nullptr;
}

std::string ExtractorGoalStep::GetWordingIcon() const
{
    const GenerateCurrency* machine = m_Extractor.Get();
    // The currency's save key serves as the icon name.
    return machine && machine->m_CurrencyData ? machine->m_CurrencyData->m_SaveKey : "";
}
