/*
 * Collects the walkable triangles and static obstacle shapes below a root object in world space
 * and builds the scene's navigation mesh from them. The system remembers the id of the root whose
 * build succeeded, and a later Clear takes effect for that root alone. The free functions at the
 * end look up the current scene's system on each call and pass its answer on unchanged, so they
 * follow a change of scene.
 */
#include "platform/nav/NavigationSystem.h"

#include "platform/core/Log.h"
#include "platform/nav/NavComponents.h"
#include "platform/render/scene/MeshFilter.h"

#include <chrono>
#include <string>
#include <vector>

namespace Engine
{

NavigationSystem::NavigationSystem(Scene&) {}

NavStatus NavigationSystem::Build(const GameObject& _Root, const NavBuildSettings& _Settings)
{
    const auto started = std::chrono::steady_clock::now();
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    for (const NavMeshWalkable* walkable : _Root.GetComponentsInChildren<NavMeshWalkable>())
    {
        const GameObject* object = walkable->GetGameObject();
        const MeshFilter* filter = object->GetComponent<MeshFilter>();
        // Without a filter the mesh is null, IsValid is not called and problem stays empty, so the
        // warning carries no reason in brackets.
        const Mesh* mesh = filter ? filter->GetSharedMesh().get() : nullptr;
        std::string problem;
        if (!mesh || !mesh->IsValid(&problem))
        {
            Log::Warning("[Navigation] " + object->GetPath() + ": NavMeshWalkable has no usable mesh" +
                         (problem.empty() ? std::string() : " (" + problem + ")") + "; it is left out");
            continue;
        }
        // Taken before this mesh's vertices are appended, as its indices count from 0: if 4
        // vertices are already there, its index 0 becomes 4.
        const uint32_t first = uint32_t(vertices.size());
        const glm::mat4& toWorld = object->GetLocalToWorld();
        // The w of 1 makes the matrix apply its translation as well.
        for (const glm::vec3& p : mesh->GetPositions())
            vertices.push_back(glm::vec3(toWorld * glm::vec4(p, 1.f)));
        for (uint32_t index : mesh->GetIndices())
            indices.push_back(first + index);
    }

    std::vector<NavShape> obstacles;
    // Static ones are cut in for good; a switchable obstacle baked in here could not be opened
    // again.
    for (const NavMeshObstacle* obstacle : _Root.GetComponentsInChildren<NavMeshObstacle>())
        if (obstacle->m_Static && obstacle->IsActiveAndEnabled())
            obstacles.push_back(obstacle->GetWorldShape());

    // Reset before anything can fail, so a failed build leaves no root as owner.
    m_BuiltFrom = {};
    // Also the case when each walkable was left out above. NavMesh::Build is not reached, so the
    // old mesh has to be cleared here.
    if (indices.empty())
    {
        m_Mesh.Clear();
        Log::Error("[Navigation] " + _Root.GetPath() +
                   ": nothing below it is marked NavMeshWalkable; no mesh");
        return NavStatus::NotFound;
    }
    // The input holds spans over the local vectors, which must stay alive and unchanged during the
    // call.
    const NavStatus status = m_Mesh.Build({vertices, indices, obstacles}, _Settings);
    if (status != NavStatus::Ok)
    {
        Log::Error("[Navigation] " + _Root.GetPath() + ": the mesh could not be built (" + ToString(status) +
                   ")");
        return status;
    }
    m_BuiltFrom = _Root.GetId();
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    Log::Info("[Navigation] " + _Root.GetPath() + ": mesh built from " + std::to_string(indices.size() / 3) +
              " triangles, " + std::to_string(obstacles.size()) + " static obstacles, in " +
              std::to_string(milliseconds) + " ms");
    return status;
}

void NavigationSystem::Clear(const GameObject& _Root)
{
    // When a new level has built its mesh before the old one goes away, the ids differ and the new
    // mesh survives.
    if (m_BuiltFrom == _Root.GetId())
    {
        m_Mesh.Clear();
        m_BuiltFrom = {};
    }
}

namespace Navigation
{

NavResult<glm::vec3> FindNearestPoint(const glm::vec3& _Position, float _MaxDistance)
{
    return Scene::Current().GetSystem<NavigationSystem>().GetMesh().FindNearestPoint(_Position, _MaxDistance);
}

NavResult<NavPath> FindPath(const glm::vec3& _From, const glm::vec3& _To)
{
    return Scene::Current().GetSystem<NavigationSystem>().GetMesh().FindPath(_From, _To);
}

NavResult<glm::vec3> MoveAlongSurface(const glm::vec3& _From, const glm::vec3& _To)
{
    return Scene::Current().GetSystem<NavigationSystem>().GetMesh().MoveAlongSurface(_From, _To);
}

bool IsBuilt()
{
    return Scene::Current().GetSystem<NavigationSystem>().GetMesh().IsBuilt();
}

} // namespace Navigation
} // namespace Engine
