// Mesh: CPU geometry the renderer draws — positions, normals, texture coordinates, vertex colours,
// triangle indices split into sub-meshes (one per material slot), and optional blend shapes
// (per-vertex offsets mixed in by weight). Generated meshes are edited in place: every change
// bumps the version, and the renderer uploads a mesh again when its version moved on.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

struct Bounds
{
    glm::vec3 m_Min{0.f};
    glm::vec3 m_Max{0.f};

    glm::vec3 GetCenter() const { return (m_Min + m_Max) * 0.5f; }
    glm::vec3 GetExtents() const { return (m_Max - m_Min) * 0.5f; }
};

// A range of the index list drawn with one material slot.
struct SubMesh
{
    uint32_t m_First = 0;
    uint32_t m_Count = 0;
};

struct BlendShape
{
    std::string m_Name;
    std::vector<glm::vec3> m_PositionDeltas; // one per vertex
    std::vector<glm::vec3> m_NormalDeltas;   // empty, or one per vertex
    float m_Weight = 0.f;                    // 1 applies the full offsets
};

class Mesh
{
public:
    Mesh();
    // A copy is a new mesh (its own id), with the same content.
    Mesh(const Mesh& _Other);
    Mesh& operator=(const Mesh& _Other);

    uint64_t GetId() const { return m_Id; }
    // Changes each time the content changes.
    uint64_t GetVersion() const { return m_Version; }

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string _Name) { m_Name = std::move(_Name); }

    // Empties every array, the sub-meshes and the blend shapes.
    void Clear();

    // Attribute arrays other than positions may be empty (normals then point up, uvs are 0,
    // colours are white), or must have one entry per position.
    void SetPositions(std::vector<glm::vec3> _Positions);
    void SetNormals(std::vector<glm::vec3> _Normals);
    void SetUvs(std::vector<glm::vec2> _Uvs);
    void SetColours(std::vector<glm::vec4> _Colours);
    // One sub-mesh with every index (three per triangle).
    void SetIndices(std::vector<uint32_t> _Indices);
    // One list of indices per sub-mesh, in slot order.
    void SetSubMeshes(const std::vector<std::vector<uint32_t>>& _IndexLists);

    const std::vector<glm::vec3>& GetPositions() const { return m_Positions; }
    const std::vector<glm::vec3>& GetNormals() const { return m_Normals; }
    const std::vector<glm::vec2>& GetUvs() const { return m_Uvs; }
    const std::vector<glm::vec4>& GetColours() const { return m_Colours; }
    const std::vector<uint32_t>& GetIndices() const { return m_Indices; }
    const std::vector<SubMesh>& GetSubMeshes() const { return m_SubMeshes; }
    size_t GetVertexCount() const { return m_Positions.size(); }
    size_t GetTriangleCount() const { return m_Indices.size() / 3; }

    // In-place edits: the version moves on when the array is handed out.
    std::vector<glm::vec3>& EditPositions();
    std::vector<glm::vec4>& EditColours();

    // Smooth normals from the triangles (vertices shared by triangles average their normals).
    void RecalculateNormals();
    // Bounds of the positions as drawn (blend shapes applied).
    const Bounds& GetBounds() const;

    // --- Blend shapes -----------------------------------------------------------------------
    // Returns the new shape's index. Deltas must have one entry per vertex.
    int AddBlendShape(std::string _Name, std::vector<glm::vec3> _PositionDeltas,
                      std::vector<glm::vec3> _NormalDeltas = {});
    int GetBlendShapeCount() const { return int(m_BlendShapes.size()); }
    int FindBlendShape(const std::string& _Name) const; // -1 when absent
    const BlendShape& GetBlendShape(int _Index) const { return m_BlendShapes[size_t(_Index)]; }
    // An unknown index or a weight that is not finite is logged and ignored. 0 when unknown.
    float GetBlendShapeWeight(int _Index) const;
    void SetBlendShapeWeight(int _Index, float _Weight);

    // Positions and normals with the blend shapes applied (the base arrays when no weight is set).
    void ComputeBlended(std::vector<glm::vec3>& _Positions, std::vector<glm::vec3>& _Normals) const;

    // Checks the arrays fit together (sizes, indices in range, whole triangles); the answer is
    // kept until the next change. On failure, _Reason says what is wrong.
    bool IsValid(std::string* _Reason = nullptr) const;

private:
    void Touch();
    std::string FindProblem() const;

    uint64_t m_Id;
    uint64_t m_Version = 1;
    std::string m_Name;
    std::vector<glm::vec3> m_Positions;
    std::vector<glm::vec3> m_Normals;
    std::vector<glm::vec2> m_Uvs;
    std::vector<glm::vec4> m_Colours;
    std::vector<uint32_t> m_Indices;
    std::vector<SubMesh> m_SubMeshes;
    std::vector<BlendShape> m_BlendShapes;

    mutable Bounds m_Bounds;
    mutable uint64_t m_BoundsVersion = 0;
    mutable uint64_t m_CheckedVersion = 0;
    mutable std::string m_Problem; // empty when valid
};

} // namespace Engine
