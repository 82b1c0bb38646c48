/*
 * Validates at once or waits for the revival event.
 */
#include "goals/GoalCondition_Revived.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "revival/Revivable.h"

REGISTER_COMPONENT(GoalCondition_Revived);

void GoalCondition_Revived::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Revivable", m_Revivable);
}

void GoalCondition_Revived::CheckBegin()
{
    Revivable* revivable = m_Revivable.Get();
    // A missing revivable counts as revived, so the step isn't held up forever.
    if (!revivable || revivable->IsRevived())
    {
        ValidateCondition();
        return;
    }
    // Serves one revival: the handler drops its subscription before validating.
    m_Revived = revivable->onRevived.Subscribe(
        [this](bool, bool)
        {
            m_Revived.Reset();
            ValidateCondition();
        });
}
