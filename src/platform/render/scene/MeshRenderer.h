// MeshRenderer: draws its object's MeshFilter mesh, one material slot per sub-mesh (a slot past the
// last sub-mesh draws the last one again). Materials are shared; GetMaterial gives this renderer its
// own copy, so looks change per object (see MaterialSlots.h). Blend-shape weights belong to the
// renderer (its mesh becomes its own copy when one is set).
//
//   {"type": "MeshRenderer", "m_Materials": ["Materials/Rock", "Materials/Moss"]}
#pragma once

#include "platform/core/Component.h"
#include "platform/render/MaterialSlots.h"
#include "platform/render/scene/MeshFilter.h"

namespace Engine
{

class MeshRenderer : public Component
{
public:
    void Reflect(Reflector& _R) override;
    void OnEnable() override;
    void OnDisable() override;

    int GetMaterialCount() const { return m_Materials.GetCount(); }
    const std::shared_ptr<Material>& GetSharedMaterial(int _Slot = 0) const
    {
        return m_Materials.GetShared(_Slot);
    }
    std::vector<std::shared_ptr<Material>> GetSharedMaterials() const { return m_Materials.GetSharedList(); }
    void SetSharedMaterial(int _Slot, std::shared_ptr<Material> _Material);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> _Materials);
    // This renderer's own copy of a slot's material (null for an empty or unknown slot).
    Material* GetMaterial(int _Slot = 0) { return m_Materials.GetOwn(_Slot); }
    std::vector<Material*> GetMaterials();

    // 0 when the mesh or the shape is missing; a bad index is logged by the mesh.
    float GetBlendShapeWeight(int _Index) const;
    void SetBlendShapeWeight(int _Index, float _Weight);

    MeshFilter* GetMeshFilter() const;
    const Mesh* GetDrawnMesh() const;

    // The enabled renderers of every scene (the scene renderer walks this list).
    static const std::vector<MeshRenderer*>& GetEnabled();

private:
    MaterialSlots m_Materials;
    mutable Ref<MeshFilter> m_Filter;
};

} // namespace Engine
