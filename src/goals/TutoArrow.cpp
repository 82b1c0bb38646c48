/*
 * Each update turns the arrow about the vertical axis toward the target, measuring the direction
 * from this component's own object, not from the arrow's.
 */
#include "goals/TutoArrow.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

REGISTER_COMPONENT(TutoArrow);

void TutoArrow::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_ArrowTr", m_ArrowTr);
}

void TutoArrow::Update()
{
    Engine::GameObject* arrow = m_ArrowTr.Get();
    const Engine::GameObject* target = m_Target.Get();
    if (!arrow || !target)
        return;
    glm::vec3 direction = target->GetPosition() - GetGameObject()->GetPosition();
    direction.y = 0.f;
    // A target straight above or below leaves a zero vector, which normalize would turn into NaN;
    // the arrow then keeps its rotation.
    if (glm::length(direction) > 0.f)
        arrow->SetRotation(Engine::LookRotation(glm::normalize(direction)));
}
