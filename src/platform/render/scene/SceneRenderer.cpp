/*
 * Gathers the drawable meshes of one scene into a flat list of items, then draws that list once
 * for each camera chosen. The list does not depend on the camera, so Collect runs once per Render.
 * Items point at meshes and materials held by the components and are good only while those live
 * unchanged.
 */
#include "platform/render/scene/SceneRenderer.h"

#include "platform/core/Scene.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleEmitter.h"
#include "platform/render/scene/RenderSettings.h"

#include <algorithm>

namespace Engine
{

void SceneRenderer::Collect(const Scene& _Scene)
{
    m_Items.clear();
    for (MeshRenderer* renderer : MeshRenderer::GetEnabled())
    {
        if (&renderer->GetScene() != &_Scene || !renderer->IsActiveAndEnabled())
            continue;
        const Mesh* mesh = renderer->GetDrawnMesh();
        if (!mesh || mesh->GetSubMeshes().empty())
            continue;
        const GameObject* object = renderer->GetGameObject();
        const int lastSubMesh = int(mesh->GetSubMeshes().size()) - 1;
        // Slots past the last submesh draw that submesh again: with 2 submeshes and 3 materials,
        // slots 0, 1, 2 draw submeshes 0, 1, 1. A slot without a material adds no item.
        for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
            if (const Material* material = renderer->GetSharedMaterial(slot).get())
                m_Items.push_back({mesh, material, object->GetLocalToWorld(), std::min(slot, lastSubMesh),
                                   object->GetLayer()});
    }
    for (ParticleEmitter* emitter : ParticleEmitter::GetEnabled())
    {
        if (&emitter->GetScene() != &_Scene || !emitter->IsActiveAndEnabled() ||
            emitter->GetMesh().GetIndices().empty())
            continue;
        if (const Material* material = emitter->GetSharedMaterial().get())
            m_Items.push_back({&emitter->GetMesh(), material, emitter->GetDrawMatrix(), 0,
                               emitter->GetGameObject()->GetLayer()});
    }
}

void SceneRenderer::Render(Scene& _Scene, Renderer& _Renderer, const glm::ivec2& _ScreenSize)
{
    Camera::SetScreenSize(_ScreenSize);
    Collect(_Scene);
    m_Cameras.clear();
    // A disabled camera still draws if m_RenderRequested is set; the draw loop clears the flag, so
    // one request gives one drawing.
    for (Camera* camera : Camera::GetAll())
        if (&camera->GetScene() == &_Scene && camera->IsAlive() &&
            (camera->IsActiveAndEnabled() || camera->m_RenderRequested))
            m_Cameras.push_back(camera);
    // The sort is stable, so cameras of equal depth keep their order from GetAll.
    std::stable_sort(m_Cameras.begin(), m_Cameras.end(),
                     [](const Camera* _A, const Camera* _B)
                     {
                         if (bool(_A->m_Target) != bool(_B->m_Target))
                             return bool(_A->m_Target);
                         return _A->m_Depth < _B->m_Depth;
                     });
    const RenderEnvironment environment = RenderSettings::GetEnvironment(_Scene);
    for (Camera* camera : m_Cameras)
    {
        camera->m_RenderRequested = false;
        _Renderer.Draw(camera->GetRenderView(), m_Items, environment);
    }
}

} // namespace Engine
