// MeshFilter: holds the mesh of its object. Content describes the mesh as primitive parts (a single
// primitive with the part fields at the top level, or a list in m_Parts, plus blend shapes in
// m_Shapes); code may set a generated mesh instead. Meshes are shared; GetMesh gives this object
// its own copy to change.
//
//   {"type": "MeshFilter", "m_Mesh": "cylinder", "m_Size": [0.4, 2, 0.4], "m_Colour": "#6e645d"}
//   {"type": "MeshFilter", "m_Parts": [{"m_Mesh": "box", ...}, {"m_Mesh": "sphere", "m_SubMesh": 1, ...}]}
#pragma once

#include "platform/core/Component.h"
#include "platform/render/scene/ModelMesh.h"

namespace Engine
{

class MeshFilter : public Component
{
public:
    void Reflect(Reflector& _R) override;

    const std::shared_ptr<const Mesh>& GetSharedMesh() const { return m_Mesh; }
    // A generated mesh: the caller may keep editing it in place; the renderer picks changes up.
    void SetMesh(std::shared_ptr<const Mesh> _Mesh);
    // This object's own copy, made from the shared mesh on first use (null when there is none).
    Mesh* GetMesh();

private:
    MeshPart m_Single; // a single primitive authored at the top level
    std::vector<MeshPart> m_Parts;
    std::vector<MeshShape> m_Shapes;
    std::shared_ptr<const Mesh> m_Mesh;
    std::shared_ptr<Mesh> m_Own;
};

} // namespace Engine
