// ThickLine: a flat strip of half-width m_Thickness through m_Positions (local space, at least two),
// lying in the horizontal plane around each point. Generate builds it as the MeshFilter's mesh
// (the filter and a MeshRenderer are added when missing). The texture's u runs along the strip in
// units of the half-width, v across it (0 on the left side, 1 on the right).
//
//   {"type": "ThickLine", "m_Thickness": 0.2, "m_Positions": [[0, 0, 0], [0, 0, 5]]}
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace Engine
{
class Mesh;
class MeshFilter;
class MeshRenderer;

class ThickLine : public Component
{
public:
    float m_Thickness = 0.1f;
    std::vector<glm::vec3> m_Positions;

    // Builds the strip's mesh from m_Positions; fewer than two points, or two that coincide, build
    // an empty mesh.
    void Generate();
    const Mesh* GetGeneratedMesh() const { return m_Mesh.get(); }

    void Reflect(Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;

private:
    Ref<MeshFilter> m_MeshFilter;
    Ref<MeshRenderer> m_MeshRenderer;
    std::shared_ptr<Mesh> m_Mesh;
};

} // namespace Engine
