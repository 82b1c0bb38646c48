/*
 * Keeps one file-wide list of fog-clearing zones, which a zone joins in Init and leaves in
 * OnDestroy, and passes its centre, radius and thickness to the disc's material.
 */
#include "oxygen/FogClearZone.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/render/scene/MeshRenderer.h"

#include <algorithm>

REGISTER_COMPONENT(FogClearZone);

using namespace Engine;

namespace
{
std::vector<FogClearZone*> s_Zones;
}

const std::vector<FogClearZone*>& FogClearZone::GetAll()
{
    return s_Zones;
}

void FogClearZone::OnDestroy()
{
    std::erase(s_Zones, this);
}

void FogClearZone::Reflect(Reflector& _R)
{
    _R.Field("m_Renderer", m_Renderer);
}

std::string FogClearZone::Validate() const
{
    if (!m_Renderer)
        return "m_Renderer: a fog-clear zone needs the renderer of its disc";
    return {};
}

void FogClearZone::Init(const glm::vec3& _Center, float _Radius, float _Thickness)
{
    m_Clearing = {_Center.x, _Center.z, _Radius, _Thickness};
    // A repeated Init updates the clearing but keeps the zone's single place in the list.
    if (std::find(s_Zones.begin(), s_Zones.end(), this) == s_Zones.end())
        s_Zones.push_back(this);
    // The zone is listed by now, so without a renderer it still counts as a clearing.
    MeshRenderer* renderer = m_Renderer.Get();
    if (!renderer)
        return;
    if (Material* m = renderer->GetMaterial(0))
    {
        m->SetVector("_Center", glm::vec4(_Center, 0.f));
        m->SetFloat("_Radius", _Radius);
        m->SetFloat("_Thickness", _Thickness);
    }
    // A radius of 3 scales x and z to 6.
    renderer->GetGameObject()->SetLocalScale({2.f * _Radius, 1.f, 2.f * _Radius});
}
