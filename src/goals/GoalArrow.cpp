/*
 * Turns the arrow's model a little each frame, scaled by frame time.
 */
#include "goals/GoalArrow.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <glm/gtc/quaternion.hpp>

REGISTER_COMPONENT(GoalArrow);

void GoalArrow::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_ModelTr", m_ModelTr);
    _R.Field("m_RotSpeed", m_RotSpeed);
}

void GoalArrow::Update()
{
    Engine::GameObject* model = m_ModelTr.Get();
    if (!model)
        return;
    // At 90 degrees per second, a frame of 0.02 s turns 1.8 degrees.
    const glm::quat turn =
        glm::angleAxis(glm::radians(m_RotSpeed * Engine::Time::Delta()), glm::vec3(0, 1, 0));
    // Multiplying on the right turns about the model's own axis, even if tilted.
    model->SetLocalRotation(model->GetLocalRotation() * turn);
}
