/*
 * Holds the geometry arrays and ties derived results to a version number. Each content change ends
 * in Touch, and GetBounds and IsValid work again only when the version differs from the one they
 * last saw. The setters do not compare array sizes, so a mesh may be inconsistent while it is
 * being filled; IsValid is the check to make once it is complete. Blend shapes stay apart from the
 * base arrays and are mixed in by ComputeBlended, which also feeds the bounds.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Log.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace Engine
{
namespace
{
uint64_t NextMeshId()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}

template <class T> bool SizeFits(const std::vector<T>& _Array, size_t _VertexCount)
{
    return _Array.empty() || _Array.size() == _VertexCount;
}
} // namespace

Mesh::Mesh() : m_Id(NextMeshId()) {}

// The cached bounds and check result are not copied: their versions start at 0 and the mesh's at
// 1, so the first request computes them.
Mesh::Mesh(const Mesh& _Other)
    : m_Id(NextMeshId()), m_Name(_Other.m_Name), m_Positions(_Other.m_Positions), m_Normals(_Other.m_Normals),
      m_Uvs(_Other.m_Uvs), m_Colours(_Other.m_Colours), m_Indices(_Other.m_Indices),
      m_SubMeshes(_Other.m_SubMeshes), m_BlendShapes(_Other.m_BlendShapes)
{
}

Mesh& Mesh::operator=(const Mesh& _Other)
{
    if (this != &_Other)
    {
        m_Name = _Other.m_Name;
        m_Positions = _Other.m_Positions;
        m_Normals = _Other.m_Normals;
        m_Uvs = _Other.m_Uvs;
        m_Colours = _Other.m_Colours;
        m_Indices = _Other.m_Indices;
        m_SubMeshes = _Other.m_SubMeshes;
        m_BlendShapes = _Other.m_BlendShapes;
        // The id stays the same, so the new version is what makes cached results and uploads
        // stale.
        Touch();
    }
    return *this;
}

void Mesh::Touch()
{
    ++m_Version;
}

// The name and id survive; the version moves on rather than starting again, so an old version
// number is not met twice.
void Mesh::Clear()
{
    m_Positions.clear();
    m_Normals.clear();
    m_Uvs.clear();
    m_Colours.clear();
    m_Indices.clear();
    m_SubMeshes.clear();
    m_BlendShapes.clear();
    Touch();
}

void Mesh::SetPositions(std::vector<glm::vec3> _Positions)
{
    m_Positions = std::move(_Positions);
    Touch();
}

void Mesh::SetNormals(std::vector<glm::vec3> _Normals)
{
    m_Normals = std::move(_Normals);
    Touch();
}

void Mesh::SetUvs(std::vector<glm::vec2> _Uvs)
{
    m_Uvs = std::move(_Uvs);
    Touch();
}

void Mesh::SetColours(std::vector<glm::vec4> _Colours)
{
    m_Colours = std::move(_Colours);
    Touch();
}

void Mesh::SetIndices(std::vector<uint32_t> _Indices)
{
    m_Indices = std::move(_Indices);
    // Replaces any earlier split. An empty list still leaves one sub-mesh, with count 0.
    m_SubMeshes.assign(1, SubMesh{0, uint32_t(m_Indices.size())});
    Touch();
}

void Mesh::SetSubMeshes(const std::vector<std::vector<uint32_t>>& _IndexLists)
{
    m_Indices.clear();
    m_SubMeshes.clear();
    for (const auto& list : _IndexLists)
    {
        // Lists of 6 and 3 indices become the ranges {0, 6} and {6, 3}. An empty list keeps its
        // place with count 0, so later sub-meshes stay on their material slots. The indices are
        // copied unchanged and count from the mesh's first vertex.
        m_SubMeshes.push_back({uint32_t(m_Indices.size()), uint32_t(list.size())});
        m_Indices.insert(m_Indices.end(), list.begin(), list.end());
    }
    Touch();
}

std::vector<glm::vec3>& Mesh::EditPositions()
{
    // Counted at hand-out, not at each write. After something has read the version, bounds or
    // validity, call this again before editing further, or those results stay old.
    Touch();
    return m_Positions;
}

std::vector<glm::vec4>& Mesh::EditColours()
{
    Touch();
    return m_Colours;
}

// Works from the base positions, without blend shapes. The triangle (0, 0, 0), (0, 0, 1), (1, 0,
// 0) adds (0, 1, 0) to its three vertices, so the order of the corners decides which way the
// normal faces.
void Mesh::RecalculateNormals()
{
    std::vector<glm::vec3> normals(m_Positions.size(), glm::vec3(0.f));
    for (size_t i = 0; i + 2 < m_Indices.size(); i += 3)
    {
        uint32_t a = m_Indices[i], b = m_Indices[i + 1], c = m_Indices[i + 2];
        // Runs on unchecked meshes too, so a triangle with an index out of range is left out.
        if (a >= normals.size() || b >= normals.size() || c >= normals.size())
            continue;
        // Not normalised: larger triangles weigh more.
        glm::vec3 n = glm::cross(m_Positions[b] - m_Positions[a], m_Positions[c] - m_Positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals)
    {
        float len = glm::length(n);
        // Vertices that no triangle uses, or whose faces cancel out, have no direction to scale
        // and point up instead.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    m_Normals = std::move(normals);
    Touch();
}

// The reference is to the cached box, which a later call overwrites once the mesh has changed;
// copy it to keep old bounds.
const Bounds& Mesh::GetBounds() const
{
    if (m_BoundsVersion == m_Version)
        return m_Bounds;
    std::vector<glm::vec3> positions, normals;
    ComputeBlended(positions, normals);
    Bounds bounds;
    if (!positions.empty())
    {
        // Starts inside out, so the first point sets both corners. A mesh without positions skips
        // this and keeps the zero box.
        bounds.m_Min = glm::vec3(std::numeric_limits<float>::max());
        bounds.m_Max = glm::vec3(-std::numeric_limits<float>::max());
        for (const glm::vec3& p : positions)
        {
            bounds.m_Min = glm::min(bounds.m_Min, p);
            bounds.m_Max = glm::max(bounds.m_Max, p);
        }
    }
    m_Bounds = bounds;
    m_BoundsVersion = m_Version;
    return m_Bounds;
}

int Mesh::AddBlendShape(std::string _Name, std::vector<glm::vec3> _PositionDeltas,
                        std::vector<glm::vec3> _NormalDeltas)
{
    // Starts at weight 0, so the shape has no effect until a weight is set. Array sizes are left
    // for IsValid to judge.
    m_BlendShapes.push_back({std::move(_Name), std::move(_PositionDeltas), std::move(_NormalDeltas), 0.f});
    Touch();
    return int(m_BlendShapes.size()) - 1;
}

int Mesh::FindBlendShape(const std::string& _Name) const
{
    // With duplicate names the first one added wins.
    for (size_t i = 0; i < m_BlendShapes.size(); ++i)
        if (m_BlendShapes[i].m_Name == _Name)
            return int(i);
    return -1;
}

float Mesh::GetBlendShapeWeight(int _Index) const
{
    if (_Index < 0 || _Index >= GetBlendShapeCount())
        return 0.f;
    return m_BlendShapes[size_t(_Index)].m_Weight;
}

void Mesh::SetBlendShapeWeight(int _Index, float _Weight)
{
    if (_Index < 0 || _Index >= GetBlendShapeCount())
    {
        Log::Warning("[Mesh] '" + m_Name + "' has no blend shape " + std::to_string(_Index) + " (it has " +
                     std::to_string(GetBlendShapeCount()) + ")");
        return;
    }
    if (!std::isfinite(_Weight))
    {
        Log::Warning("[Mesh] '" + m_Name + "': blend shape weight is not a finite number");
        return;
    }
    BlendShape& shape = m_BlendShapes[size_t(_Index)];
    // Setting the same weight again does not move the version, which spares recomputing the bounds
    // and another upload.
    if (shape.m_Weight != _Weight)
    {
        shape.m_Weight = _Weight;
        Touch();
    }
}

// Weights are not clamped, so values below 0 or above 1 extrapolate. The blended normals are sums
// and may not be unit length.
void Mesh::ComputeBlended(std::vector<glm::vec3>& _Positions, std::vector<glm::vec3>& _Normals) const
{
    _Positions = m_Positions;
    _Normals = m_Normals;
    for (const BlendShape& shape : m_BlendShapes)
    {
        if (shape.m_Weight == 0.f)
            continue;
        // Shapes add up: an offset of (0, 2, 0) at weight 0.25 moves the vertex by 0.5. Offsets of
        // the wrong length are passed over, which keeps the loop inside both arrays.
        if (shape.m_PositionDeltas.size() == _Positions.size())
            for (size_t i = 0; i < _Positions.size(); ++i)
                _Positions[i] += shape.m_PositionDeltas[i] * shape.m_Weight;
        if (shape.m_NormalDeltas.size() == _Normals.size())
            for (size_t i = 0; i < _Normals.size(); ++i)
                _Normals[i] += shape.m_NormalDeltas[i] * shape.m_Weight;
    }
}

bool Mesh::IsValid(std::string* _Reason) const
{
    if (m_CheckedVersion != m_Version)
    {
        // Failures are kept as well, so asking each frame about a broken mesh does not scan its
        // indices again.
        m_CheckedVersion = m_Version;
        m_Problem = FindProblem();
    }
    if (_Reason)
        *_Reason = m_Problem;
    return m_Problem.empty();
}

// Gives the first problem met, or an empty text when there is none; a mesh with no data at all
// passes.
std::string Mesh::FindProblem() const
{
    const size_t n = m_Positions.size();
    if (!SizeFits(m_Normals, n) || !SizeFits(m_Uvs, n) || !SizeFits(m_Colours, n))
        return "attribute arrays do not match the " + std::to_string(n) + " positions";
    // The sum is made in size_t because a large first index plus the count could wrap around in 32
    // bits and seem to fit.
    for (const SubMesh& sub : m_SubMeshes)
        if (sub.m_Count % 3 != 0 || size_t(sub.m_First) + sub.m_Count > m_Indices.size())
            return "a sub-mesh is not made of whole triangles inside the index list";
    // Covers the whole list, including indices that no sub-mesh draws.
    for (uint32_t index : m_Indices)
        if (index >= n)
            return "index " + std::to_string(index) + " is past the " + std::to_string(n) + " vertices";
    // Position offsets are required for each vertex, while normal offsets may be left out.
    for (const BlendShape& shape : m_BlendShapes)
        if (shape.m_PositionDeltas.size() != n || !SizeFits(shape.m_NormalDeltas, n))
            return "blend shape '" + shape.m_Name + "' does not have one offset per vertex";
    return {};
}

} // namespace Engine
