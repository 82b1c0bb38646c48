// NavigationSystem: the navigation mesh of one scene, built by the level's NavMeshSurface from the
// walkable geometry below it, and the switchable obstacles of the scene (see NavComponents.h).
// Game code asks it through the Navigation functions below, which answer for the current scene.
//
//   if (auto ground = Engine::Navigation::FindNearestPoint(candidate, 2.f)) SetPosition(*ground);
#pragma once

#include "platform/core/Scene.h"
#include "platform/nav/NavMesh.h"

namespace Engine
{

class NavigationSystem : public SceneSystem
{
public:
    explicit NavigationSystem(Scene& _Scene);

    // Replaces the mesh with one made of the world-space triangles of every active NavMeshWalkable
    // below _Root, cut by its active, enabled static NavMeshObstacles. Logs what was built or what failed.
    NavStatus Build(const GameObject& _Root, const NavBuildSettings& _Settings);
    // Forgets the mesh if _Root built it (a level that goes away takes its mesh along).
    void Clear(const GameObject& _Root);

    NavMesh& GetMesh() { return m_Mesh; }
    const NavMesh& GetMesh() const { return m_Mesh; }

private:
    NavMesh m_Mesh;
    ObjectId m_BuiltFrom;
};

namespace Navigation
{
// The navigable point nearest to _Position within _MaxDistance.
NavResult<glm::vec3> FindNearestPoint(const glm::vec3& _Position, float _MaxDistance);
// Corners from _From to _To, and whether the path is complete, partial or invalid.
NavResult<NavPath> FindPath(const glm::vec3& _From, const glm::vec3& _To);
// Slides from _From towards _To without leaving the mesh.
NavResult<glm::vec3> MoveAlongSurface(const glm::vec3& _From, const glm::vec3& _To);
bool IsBuilt();
} // namespace Navigation

} // namespace Engine
