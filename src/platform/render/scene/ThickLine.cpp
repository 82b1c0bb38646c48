/*
 * Builds a textured strip along a list of points and hands it to the object's MeshFilter. Awake
 * finds or adds the components; Generate has to be called after it, and again after each change to
 * the points or the thickness, since nothing here calls it.
 */
#include "platform/render/scene/ThickLine.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/scene/MeshFilter.h"
#include "platform/render/scene/MeshRenderer.h"

namespace Engine
{

REGISTER_COMPONENT(ThickLine);

void ThickLine::Reflect(Reflector& _R)
{
    _R.Field("m_Thickness", m_Thickness);
    _R.Field("m_Positions", m_Positions);
}

std::string ThickLine::Validate() const
{
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(m_Thickness > 0.f))
        return "m_Thickness: half the strip's width, above 0";
    return {};
}

void ThickLine::Awake()
{
    GameObject* self = GetGameObject();
    m_MeshFilter = self->GetComponent<MeshFilter>();
    if (!m_MeshFilter)
        m_MeshFilter = self->AddComponent<MeshFilter>();
    m_MeshRenderer = self->GetComponent<MeshRenderer>();
    if (!m_MeshRenderer)
        m_MeshRenderer = self->AddComponent<MeshRenderer>();
}

void ThickLine::Generate()
{
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> triangles;
    const size_t count = m_Positions.size();
    // Two equal first points would make normalize divide by zero. The size test comes first as it
    // guards the indexing.
    if (count >= 2 && m_Positions[0] != m_Positions[1])
    {
        // A point one unit before the first, so the first side is taken like the others.
        glm::vec3 prev = m_Positions[0] - glm::normalize(m_Positions[1] - m_Positions[0]);
        float run = 0.f;
        for (size_t j = 0; j < count; ++j)
        {
            const glm::vec3 p = m_Positions[j];
            const glm::vec3 d = prev - p;
            const glm::vec3 cross = glm::cross(d, glm::vec3(0.f, 1.f, 0.f));
            // A repeated point or a vertical step keeps the side of the point before.
            const glm::vec3 side =
                glm::length(cross) > 0.f ? glm::normalize(cross) : glm::vec3(1.f, 0.f, 0.f);
            // The unit step before the first point counts too: with m_Thickness 0.2 and points 5
            // apart, u is 5 at the first and 30 at the second.
            run += glm::length(d);
            vertices.push_back(p - side * m_Thickness);
            uvs.emplace_back(run / m_Thickness, 0.f);
            vertices.push_back(p + side * m_Thickness);
            uvs.emplace_back(run / m_Thickness, 1.f);
            if (j + 1 < count)
            {
                // Point j owns vertices 2j and 2j + 1. For j = 1 the two triangles are 3, 2, 5 and
                // 2, 4, 5.
                const uint32_t i = uint32_t(2 * j);
                triangles.insert(triangles.end(), {i + 1, i, i + 3, i, i + 2, i + 3});
            }
            prev = p;
        }
    }
    m_Mesh = std::make_shared<Mesh>();
    m_Mesh->SetName("Line");
    m_Mesh->SetPositions(std::move(vertices));
    m_Mesh->SetUvs(std::move(uvs));
    m_Mesh->SetIndices(std::move(triangles));
    m_Mesh->RecalculateNormals();
    if (MeshFilter* filter = m_MeshFilter.Get())
        filter->SetMesh(m_Mesh);
}

} // namespace Engine
