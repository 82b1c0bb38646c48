/*
 * Merges lists of primitive parts into one mesh and shares the result between identical models.
 * BuildModel makes a key from the bytes of the parts and shapes, returns the cached mesh if one is
 * still alive, and otherwise builds the base model, then each blend shape as offsets from it. The
 * cache itself holds weak pointers; while a ModelCacheHold lives, new models are also kept by
 * strong ones.
 */
#include "platform/render/scene/ModelMesh.h"

#include "platform/content/Reflect.h"
#include "platform/render/Primitives.h"

#include <map>

namespace Engine
{
namespace
{
// Fills _Model (a new mesh) from the parts; false with the reason in _Error.
bool BuildParts(const std::vector<MeshPart>& _Parts, Mesh& _Model, std::string* _Error)
{
    // One index list per slot up to the highest used: parts in slots 0 and 2 give three lists,
    // with list 1 empty, so slot numbers still match the materials. With no parts there is still
    // one list.
    int slots = 0;
    for (const MeshPart& part : _Parts)
        slots = std::max(slots, part.m_SubMesh + 1);
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;
    std::vector<std::vector<uint32_t>> subMeshes(size_t(std::max(slots, 1)));
    for (size_t i = 0; i < _Parts.size(); ++i)
    {
        const MeshPart& part = _Parts[i];
        if (part.m_SubMesh < 0)
        {
            *_Error = "part " + std::to_string(i) + ": m_SubMesh must not be negative";
            return false;
        }
        PrimitiveParams params;
        params.m_Size = part.m_Size;
        params.m_Segments = part.m_Segments;
        params.m_Rings = part.m_Rings;
        params.m_Inner = part.m_Inner;
        params.m_Colour = part.m_Colour;
        params.m_Outline = part.m_Outline;
        std::string why;
        std::optional<Mesh> mesh = MakePrimitive(part.m_Mesh, params, &why);
        if (!mesh)
        {
            *_Error = "part " + std::to_string(i) + ": " + why;
            return false;
        }
        // Indices of a primitive start at 0, so they are shifted past the vertices already merged:
        // after a first part of 24 vertices, index 0 of the next becomes 24.
        const uint32_t base = uint32_t(positions.size());
        // An authored quaternion need not have unit length, and rotating by one that hasn't would
        // distort the part and its normals.
        const glm::quat rotation = glm::normalize(part.m_Rotation);
        for (size_t v = 0; v < mesh->GetVertexCount(); ++v)
        {
            positions.push_back(part.m_Position + rotation * mesh->GetPositions()[v]);
            normals.push_back(rotation * mesh->GetNormals()[v]);
            uvs.push_back(mesh->GetUvs()[v]);
            colours.push_back(mesh->GetColours()[v]);
        }
        for (uint32_t index : mesh->GetIndices())
            subMeshes[size_t(part.m_SubMesh)].push_back(base + index);
    }
    _Model.SetPositions(std::move(positions));
    _Model.SetNormals(std::move(normals));
    _Model.SetUvs(std::move(uvs));
    _Model.SetColours(std::move(colours));
    _Model.SetSubMeshes(subMeshes);
    return true;
}

// Shared while someone uses them (or a ModelCacheHold lives); rebuilt after the last user let go.
struct ModelCache
{
    std::map<std::string, std::weak_ptr<const Mesh>> models;
    std::vector<std::shared_ptr<const Mesh>> held;
    // A count, not a flag, so holds may overlap.
    int holds = 0;
};

ModelCache& Cache()
{
    static ModelCache cache;
    return cache;
}

// The parts' bytes: printing the numbers instead cost more than building the model.
template <typename T> void Append(std::string& _Key, const T& _Value)
{
    _Key.append(reinterpret_cast<const char*>(&_Value), sizeof(T));
}

// Covers each field of MeshPart. A new field must be added here too, or models that differ only in
// it would share one mesh. The lengths keep neighbouring data apart: without them "ab" then "c"
// would read the same as "a" then "bc".
std::string Key(const std::vector<MeshPart>& _Parts)
{
    std::string key;
    Append(key, _Parts.size());
    for (const MeshPart& p : _Parts)
    {
        Append(key, p.m_Mesh.size());
        key += p.m_Mesh;
        Append(key, p.m_Position);
        Append(key, p.m_Rotation);
        Append(key, p.m_Size);
        Append(key, p.m_Segments);
        Append(key, p.m_Rings);
        Append(key, p.m_Inner);
        Append(key, p.m_Colour);
        Append(key, p.m_SubMesh);
        Append(key, p.m_Outline.size());
        key.append(reinterpret_cast<const char*>(p.m_Outline.data()), p.m_Outline.size() * sizeof(glm::vec2));
    }
    return key;
}
} // namespace

void MeshPart::Reflect(Reflector& _R)
{
    _R.Field("m_Mesh", m_Mesh);
    _R.Field("m_Position", m_Position);
    _R.Field("m_Rotation", m_Rotation);
    _R.Field("m_Size", m_Size);
    _R.Field("m_Segments", m_Segments);
    _R.Field("m_Rings", m_Rings);
    _R.Field("m_Inner", m_Inner);
    _R.Field("m_Colour", m_Colour);
    _R.Field("m_Outline", m_Outline);
    _R.Field("m_SubMesh", m_SubMesh);
}

void MeshShape::Reflect(Reflector& _R)
{
    _R.Field("m_Name", m_Name);
    _R.Field("m_Parts", m_Parts);
}

std::shared_ptr<const Mesh> BuildModel(const std::vector<MeshPart>& _Parts,
                                       const std::vector<MeshShape>& _Shapes, std::string* _Error)
{
    ModelCache& cache = Cache();
    std::string key = Key(_Parts);
    for (const MeshShape& shape : _Shapes)
    {
        Append(key, shape.m_Name.size());
        key += shape.m_Name;
        key += Key(shape.m_Parts);
    }
    // An entry can outlive its mesh; then lock gives null, the model is built again and the entry
    // is overwritten below.
    if (auto it = cache.models.find(key); it != cache.models.end())
        if (std::shared_ptr<const Mesh> mesh = it->second.lock())
            return mesh;

    std::string error;
    // Built in place: a copy of a mesh is a new mesh and costs as much as building it.
    auto model = std::make_shared<Mesh>();
    // On a failure the reason is written through _Error, so callers must pass a valid pointer.
    if (!BuildParts(_Parts, *model, &error))
    {
        *_Error = error;
        return nullptr;
    }
    for (const MeshShape& shape : _Shapes)
    {
        Mesh target;
        const bool built = BuildParts(shape.m_Parts, target, &error);
        // Vertices are paired by index, so a shape must list its parts in the model's order and
        // with the same segment and ring counts. The check itself compares only the vertex totals.
        if (!built || target.GetVertexCount() != model->GetVertexCount())
        {
            *_Error = "blend shape '" + shape.m_Name +
                      "': " + (built ? "its parts do not match the model's parts one for one" : error);
            return nullptr;
        }
        std::vector<glm::vec3> positions(model->GetVertexCount()), normals(model->GetVertexCount());
        for (size_t v = 0; v < positions.size(); ++v)
        {
            // Stored as a difference from the base: a vertex at y = 1 in the model and y = 3 in
            // the shape gives an offset of 2.
            positions[v] = target.GetPositions()[v] - model->GetPositions()[v];
            normals[v] = target.GetNormals()[v] - model->GetNormals()[v];
        }
        model->AddBlendShape(shape.m_Name, std::move(positions), std::move(normals));
    }
    // Entered only once the shapes are in as well, so a failed build leaves nothing in the cache.
    cache.models[key] = model;
    if (cache.holds > 0)
        cache.held.push_back(model);
    return model;
}

ModelCacheHold::ModelCacheHold()
{
    ++Cache().holds;
}

ModelCacheHold::~ModelCacheHold()
{
    ModelCache& cache = Cache();
    // Only the last hold to end cleans up: with two alive, the first to go takes the count from 2
    // to 1 and returns.
    if (--cache.holds > 0)
        return;
    // The strong pointers must go first; until then no model they keep counts as expired and the
    // sweep below would leave its entry behind.
    cache.held.clear();
    std::erase_if(cache.models, [](const auto& _Entry) { return _Entry.second.expired(); });
}

} // namespace Engine
