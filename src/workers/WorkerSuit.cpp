/*
 * Applies a currency's colours to a figure's materials and blends rotations; neither function
 * keeps state, so callers pass in the current rotation every time.
 */
#include "workers/WorkerSuit.h"

#include "economy/CurrencyData.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/scene/MeshRenderer.h"

#include <algorithm>

using namespace Engine;

namespace
{
constexpr const char* c_Emission = "_EmissionColor";
}

void WorkerSuit::Wear(const std::vector<Ref<MeshRenderer>>& _Renderers, const CurrencyData* _Currency)
{
    if (!_Currency)
        return;
    for (const Ref<MeshRenderer>& ref : _Renderers)
    {
        MeshRenderer* renderer = ref.Get();
        if (!renderer)
            continue;
        const glm::vec4 colours[] = {_Currency->m_WorkerSuitColor, _Currency->m_WorkerTopColor};
        // Slot 0 is never touched, and a renderer with two materials gets the suit colour alone.
        for (int slot = 1; slot <= 2 && slot < renderer->GetMaterialCount(); ++slot)
            if (Material* material = renderer->GetMaterial(slot))
            {
                material->SetColour(Material::c_Colour, colours[slot - 1]);
                material->SetColour(c_Emission, _Currency->m_WorkerEmissiveColor);
            }
    }
}

glm::quat WorkerSuit::TurnToward(const glm::quat& _Current, glm::vec3 _Direction, float _Factor)
{
    // Normalising a vector without length would give NaN; the negated test also stops a direction
    // that is already NaN.
    if (!(glm::length(_Direction) > 1e-6f))
        return _Current;
    const glm::quat target = LookRotation(glm::normalize(_Direction));
    // The shorter way round.
    const glm::quat to = glm::dot(_Current, target) < 0.f ? -target : target;
    const float t = std::clamp(_Factor, 0.f, 1.f);
    // A weighted sum of two unit quaternions is generally shorter than 1, so it is normalised to
    // remain a rotation.
    return glm::normalize(_Current * (1.f - t) + to * t);
}
