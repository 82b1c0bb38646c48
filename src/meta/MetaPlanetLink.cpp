/*
 * Places and styles the strip between two planets in a single Init call. Init rebuilds the line
 * from the two world positions, lays the optional effect along it and writes the active state into
 * the material's opacity. Nothing here runs per frame, so planets that move need another Init.
 */
#include "meta/MetaPlanetLink.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ThickLine.h"

#include <nlohmann/json.hpp>

using namespace Engine;

REGISTER_COMPONENT(MetaPlanetLink);

void MetaPlanetLink::Reflect(Reflector& _R)
{
    _R.Field("m_LinkRenderer", m_LinkRenderer);
    _R.Field("m_LinkMeshRenderer", m_LinkMeshRenderer);
    _R.Field("m_LinkEffect", m_LinkEffect);
}

// m_LinkEffect is not checked, since Init copes without it.
std::string MetaPlanetLink::Validate() const
{
    if (!m_LinkRenderer)
        return "m_LinkRenderer: the line that draws the link";
    if (!m_LinkMeshRenderer)
        return "m_LinkMeshRenderer: the renderer of the line's mesh";
    return {};
}

void MetaPlanetLink::WriteState(nlohmann::json& _Entry) const
{
    _Entry["active"] = m_IsActiveLink;
}

void MetaPlanetLink::Init(const glm::vec3& _FromPos, const glm::vec3& _ToPos, bool _IsActiveLink)
{
    m_IsActiveLink = _IsActiveLink;
    if (ThickLine* line = m_LinkRenderer.Get())
    {
        const GameObject* owner = line->GetGameObject();
        // The points are stored in the space of the line's own object, which need not be this
        // component's. The list is replaced whole, so a repeated Init adds no points, and Generate
        // has to follow the assignment to use them.
        line->m_Positions = {owner->InverseTransformPoint(_FromPos), owner->InverseTransformPoint(_ToPos)};
        line->Generate();
    }
    if (GameObject* effect = m_LinkEffect.Get())
    {
        effect->SetActive(_IsActiveLink);
        const glm::vec3 along = _ToPos - _FromPos;
        // The effect sits at _FromPos and faces _ToPos, so the order of the arguments decides
        // which way it runs. Equal positions give no direction, and the identity rotation is used
        // instead.
        effect->SetPositionAndRotation(_FromPos, glm::length(along) > 0.f
                                                     ? LookRotation(glm::normalize(along))
                                                     : glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    if (MeshRenderer* renderer = m_LinkMeshRenderer.Get())
        if (Material* material = renderer->GetMaterial())
        {
            // The colour is read back first so that only its alpha changes and the material's own
            // red, green and blue stay.
            glm::vec4 colour = material->GetColour("_Color");
            colour.a = _IsActiveLink ? 1.f : c_InactiveOpacity;
            material->SetColour("_Color", colour);
        }
}
