// Navigation components: what a level authors for the navigation mesh.
//
// NavMeshSurface, on a level's root, builds the scene's mesh in its Start from the NavMeshWalkable
// objects below it (each next to a MeshFilter: its triangles in world space), with the static
// NavMeshObstacles below it cut out. An obstacle that is not static is switched at run time: it cuts the
// mesh while its component is enabled on an active object, and stops when it is disabled or destroyed.
// An obstacle's shape is taken where its object stands when it is first enabled (static: at the build).
//
//   {"type": "NavMeshSurface", "m_CellSize": 0.3}
//   {"type": "NavMeshWalkable"}
//   {"type": "NavMeshObstacle", "m_Shape": "Box", "m_Size": [4, 2, 1], "m_Center": [0, 1, 0]}
//   {"type": "NavMeshObstacle", "m_Shape": "Cylinder", "m_Radius": 1.5, "m_Height": 3, "m_Static": true}
#pragma once

#include "platform/core/Component.h"
#include "platform/nav/NavMesh.h"

namespace Engine
{

class NavMeshSurface : public Component
{
public:
    // Authored build settings (see NavBuildSettings).
    float m_CellSize = 0.2f;
    float m_CellHeight = 0.1f;
    float m_AgentRadius = 0.4f;
    float m_AgentHeight = 1.8f;
    float m_AgentMaxClimb = 0.4f;
    float m_AgentMaxSlope = 45.f;
    int m_TileSize = 64;

    // Builds again (the walkable geometry changed).
    NavStatus Build();

    void Reflect(Reflector& _R) override;
    void Start() override;
    void OnDestroy() override;
};

// Marks its object's mesh (MeshFilter) as ground to walk on.
class NavMeshWalkable : public Component
{
};

const char* ToString(NavShape::Kind _Kind);

class NavMeshObstacle : public Component
{
public:
    NavShape::Kind m_Shape = NavShape::Kind::Box;
    glm::vec3 m_Center{0.f}; // local
    glm::vec3 m_Size{1.f};   // box, local
    float m_Radius = 0.5f;   // cylinder, local (scaled by the larger of the x and z scales)
    float m_Height = 2.f;    // cylinder, local
    bool m_Static = false;   // cut into the mesh when it is built, never switched

    // The volume in world space, where the object stands now.
    NavShape GetWorldShape() const;
    bool IsCarving() const;

    void Reflect(Reflector& _R) override;
    std::string Validate() const override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    NavObstacleId m_Id;
};

} // namespace Engine
