// What every worker figure shares — the rescued workers and the ones cheering at the take-off: the
// suit in its currency's colours, and the smooth turn toward where it goes or looks.
#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace Engine
{
class MeshRenderer;
}
class CurrencyData;

namespace WorkerSuit
{
// Each renderer's own copies: slot 1 the suit colour, slot 2 the top colour, both glowing with the
// emissive colour. Renderers with fewer slots keep what they have.
void Wear(const std::vector<Engine::Ref<Engine::MeshRenderer>>& _Renderers, const CurrencyData* _Currency);

// _Current turned part of the way (_Factor, clamped to 1) toward looking along _Direction; a
// direction without length keeps _Current.
glm::quat TurnToward(const glm::quat& _Current, glm::vec3 _Direction, float _Factor);
} // namespace WorkerSuit
