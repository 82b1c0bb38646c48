#include "platform/render/scene/ModelMesh.h"

#include "platform/content/Reflect.h"
#include "platform/render/Primitives.h"

#include <map>
#include <sstream>

namespace Engine
{
namespace
{
std::optional<Mesh> BuildParts(const std::vector<MeshPart>& _Parts, std::string* _Error)
{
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
            return std::nullopt;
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
            return std::nullopt;
        }
        const uint32_t base = uint32_t(positions.size());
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
    Mesh model;
    model.SetPositions(std::move(positions));
    model.SetNormals(std::move(normals));
    model.SetUvs(std::move(uvs));
    model.SetColours(std::move(colours));
    model.SetSubMeshes(subMeshes);
    return model;
}

std::string Key(const std::vector<MeshPart>& _Parts)
{
    std::ostringstream key;
    key.precision(9);
    for (const MeshPart& p : _Parts)
    {
        key << p.m_Mesh << '|' << p.m_Position.x << ',' << p.m_Position.y << ',' << p.m_Position.z << '|'
            << p.m_Rotation.w << ',' << p.m_Rotation.x << ',' << p.m_Rotation.y << ',' << p.m_Rotation.z
            << '|' << p.m_Size.x << ',' << p.m_Size.y << ',' << p.m_Size.z << '|' << p.m_Segments << ','
            << p.m_Rings << ',' << p.m_Inner << '|' << p.m_Colour.r << ',' << p.m_Colour.g << ','
            << p.m_Colour.b << ',' << p.m_Colour.a << '|' << p.m_SubMesh << '|';
        for (const glm::vec2& o : p.m_Outline)
            key << o.x << ',' << o.y << ';';
        key << '\n';
    }
    return key.str();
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
    // Shared while someone uses them; rebuilt after the last user let go.
    static std::map<std::string, std::weak_ptr<const Mesh>> cache;
    std::string key = Key(_Parts);
    for (const MeshShape& shape : _Shapes)
        key += "shape " + shape.m_Name + '\n' + Key(shape.m_Parts);
    if (auto it = cache.find(key); it != cache.end())
        if (std::shared_ptr<const Mesh> mesh = it->second.lock())
            return mesh;

    std::string error;
    std::optional<Mesh> model = BuildParts(_Parts, &error);
    if (!model)
    {
        *_Error = error;
        return nullptr;
    }
    for (const MeshShape& shape : _Shapes)
    {
        std::optional<Mesh> target = BuildParts(shape.m_Parts, &error);
        if (!target || target->GetVertexCount() != model->GetVertexCount())
        {
            *_Error = "blend shape '" + shape.m_Name +
                      "': " + (target ? "its parts do not match the model's parts one for one" : error);
            return nullptr;
        }
        std::vector<glm::vec3> positions(model->GetVertexCount()), normals(model->GetVertexCount());
        for (size_t v = 0; v < positions.size(); ++v)
        {
            positions[v] = target->GetPositions()[v] - model->GetPositions()[v];
            normals[v] = target->GetNormals()[v] - model->GetNormals()[v];
        }
        model->AddBlendShape(shape.m_Name, std::move(positions), std::move(normals));
    }
    auto mesh = std::make_shared<const Mesh>(std::move(*model));
    cache[key] = mesh;
    return mesh;
}

} // namespace Engine
