#include "oxygen/FogClearZone.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/render/scene/MeshRenderer.h"

REGISTER_COMPONENT(FogClearZone);

using namespace Engine;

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
    MeshRenderer* renderer = m_Renderer.Get();
    if (!renderer)
        return;
    if (Material* m = renderer->GetMaterial(0))
    {
        m->SetVector("_Center", glm::vec4(_Center, 0.f));
        m->SetFloat("_Radius", _Radius);
        m->SetFloat("_Thickness", _Thickness);
    }
    renderer->GetGameObject()->SetLocalScale({2.f * _Radius, 1.f, 2.f * _Radius});
}
