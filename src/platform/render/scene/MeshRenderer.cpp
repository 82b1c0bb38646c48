/*
 * Ties an object's mesh to its material slots and keeps the list of enabled renderers. The mesh
 * comes from the MeshFilter on the same object; reading a blend-shape weight uses the mesh as it
 * is, while setting one goes through the filter's private copy.
 */
#include "platform/render/scene/MeshRenderer.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/render/scene/MaterialAsset.h"

#include <algorithm>

namespace Engine
{

REGISTER_COMPONENT(MeshRenderer);

namespace
{
std::vector<MeshRenderer*>& Enabled()
{
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
} // namespace

const std::vector<MeshRenderer*>& MeshRenderer::GetEnabled()
{
    return Enabled();
}

void MeshRenderer::Reflect(Reflector& _R)
{
    std::vector<const MaterialAsset*> assets;
    _R.Field("m_Materials", assets);
    std::vector<std::shared_ptr<Material>> materials;
    // A null asset still takes its place as an empty slot, so the materials after it stay lined up
    // with their sub-meshes.
    for (const MaterialAsset* asset : assets)
        materials.push_back(asset ? asset->GetMaterial() : nullptr);
    // An empty list leaves the slots as they were.
    if (!assets.empty())
        m_Materials.SetSharedList(std::move(materials));
}

void MeshRenderer::OnEnable()
{
    Enabled().push_back(this);
}

void MeshRenderer::OnDisable()
{
    std::erase(Enabled(), this);
}

void MeshRenderer::SetSharedMaterial(int _Slot, std::shared_ptr<Material> _Material)
{
    m_Materials.SetShared(_Slot, std::move(_Material));
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> _Materials)
{
    m_Materials.SetSharedList(std::move(_Materials));
}

// Asks for an own copy of each slot's material, so later changes to the shared materials no longer
// reach this renderer. Use GetSharedMaterials just to look.
std::vector<Material*> MeshRenderer::GetMaterials()
{
    std::vector<Material*> own;
    for (int i = 0; i < m_Materials.GetCount(); ++i)
        own.push_back(m_Materials.GetOwn(i));
    return own;
}

MeshFilter* MeshRenderer::GetMeshFilter() const
{
    // Looked up again as long as the handle is empty, so a filter added after the renderer is
    // still found.
    if (!m_Filter)
        m_Filter = GetComponent<MeshFilter>();
    return m_Filter.Get();
}

const Mesh* MeshRenderer::GetDrawnMesh() const
{
    MeshFilter* filter = GetMeshFilter();
    return filter ? filter->GetSharedMesh().get() : nullptr;
}

float MeshRenderer::GetBlendShapeWeight(int _Index) const
{
    const Mesh* mesh = GetDrawnMesh();
    return mesh ? mesh->GetBlendShapeWeight(_Index) : 0.f;
}

void MeshRenderer::SetBlendShapeWeight(int _Index, float _Weight)
{
    // GetMesh copies the shared mesh on first use; setting the weight on the shared one would
    // change other objects with the same model.
    if (MeshFilter* filter = GetMeshFilter())
        if (Mesh* mesh = filter->GetMesh())
            mesh->SetBlendShapeWeight(_Index, _Weight);
}

} // namespace Engine
