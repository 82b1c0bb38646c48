/*
 * Writes the desk's standing spot into its state dump entry, falling back to the desk's own
 * position when none is set.
 */
#include "upgrades/Desk_Character.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"

#include <nlohmann/json.hpp>

REGISTER_COMPONENT(Desk_Character);

void Desk_Character::WriteState(nlohmann::json& _Entry) const
{
    const Engine::GameObject* spot = m_DeskSpot.Get();
    const glm::vec3 at = spot ? spot->GetPosition() : GetGameObject()->GetPosition();
    _Entry["spot"] = {at.x, at.y, at.z};
}
