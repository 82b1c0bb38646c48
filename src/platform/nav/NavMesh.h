// Navigation: a tiled navigation mesh over Recast/Detour, built when a level loads from the geometry
// the level marks walkable, with static obstacles cut out; obstacles that can be switched on and off
// while playing; queries for the nearest navigable point, paths (corners and status) and moving along
// the surface.
//
// Typical use by the component layer:
//   - level load: gather walkable triangles (world space, y up) and static obstacle shapes, call Build;
//     objects with a switchable blocker call AddObstacle (before or after Build: obstacles outlive
//     rebuilds) and keep the id;
//   - a blocker switched off or on (a way opens, a blocker comes back): SetObstacleEnabled; the mesh
//     changes at once (well under a millisecond);
//   - each fixed step (0.02 s), a character moved by velocity: candidate = position + velocity × step,
//     then FindNearestPoint(candidate, range) or MoveAlongSurface(position, candidate);
//   - a walker: FindNearestPoint for its ends, then FindPath and follow the corners.
//
// Every query rejects non-finite input with NavStatus::InvalidInput and answers NotBuilt before Build.
// Queries look at every area of the mesh. Points come back at the height of the ground the mesh was
// built from (the mesh itself lies up to one cell height above it).
#pragma once

#include "platform/nav/NavResult.h"
#include "platform/physics/HandlePool.h"

#include <glm/glm.hpp>

#include <memory>
#include <span>
#include <vector>

namespace Engine
{

// Sizes in world units (metres) unless noted. Defaults fit a human-sized character.
struct NavBuildSettings
{
    float cellSize = 0.2f;    // horizontal resolution
    float cellHeight = 0.1f;  // vertical resolution
    float agentRadius = 0.4f; // walkable area keeps this far from walls and static obstacles
    float agentHeight = 1.8f; // free height needed above the ground
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f; // degrees
    int tileSize = 64;          // cells per tile side, 16..255; a switched obstacle may touch at most 8 tiles
    int maxObstacles = 512;     // switchable obstacles enabled at the same time
    float snapDistance = 1.f;   // how far FindPath and MoveAlongSurface look for the mesh around their points
};

// A volume that removes walkable area: a box turned about the vertical axis, or an upright cylinder.
struct NavShape
{
    enum class Kind
    {
        Box,
        Cylinder
    };
    Kind kind = Kind::Box;
    glm::vec3 center{0.f};       // the middle of the volume
    glm::vec3 halfExtents{0.5f}; // cylinder: (radius, half height, radius)
    float yaw = 0.f;             // box: radians about +y, as glm::angleAxis(yaw, up) turns it

    static NavShape Box(const glm::vec3& _Center, const glm::vec3& _HalfExtents, float _Yaw = 0.f);
    static NavShape Cylinder(const glm::vec3& _Center, float _Radius, float _Height);
};

struct NavBuildInput
{
    std::span<const glm::vec3> vertices;
    std::span<const uint32_t> indices; // three per triangle
    std::span<const NavShape> obstacles;
};

enum class NavPathStatus
{
    Complete, // reaches the goal
    Partial,  // the goal cannot be reached: the path ends at the reachable point nearest to it
    Invalid   // the start or the goal is not on the mesh
};

struct NavPath
{
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<glm::vec3> corners; // from the start to the end, both included
};

struct NavObstacleTag;
using NavObstacleId = Handle<NavObstacleTag>;

struct NavDetour; // the library's objects, inside the module

class NavMesh
{
public:
    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    // Replaces the mesh. Bad geometry or settings are logged (naming what is wrong) and leave no mesh.
    NavStatus Build(const NavBuildInput& _Input, const NavBuildSettings& _Settings = {});
    bool IsBuilt() const;
    void Clear();

    // The navigable point nearest to _Position within _MaxDistance (a sphere); NotFound when none.
    NavResult<glm::vec3> FindNearestPoint(const glm::vec3& _Position, float _MaxDistance) const;
    // A path between two points on the mesh (each looked for within snapDistance).
    NavResult<NavPath> FindPath(const glm::vec3& _From, const glm::vec3& _To) const;
    // Slides from _From (on the mesh) towards _To (horizontally) without leaving the mesh: the move stops
    // at an edge and follows walls. The result sits on the surface.
    NavResult<glm::vec3> MoveAlongSurface(const glm::vec3& _From, const glm::vec3& _To) const;

    // Obstacles are not widened by the agent radius in the mesh: they are widened here, so a switched
    // obstacle keeps agents as far away as a static one. A stale id is ignored.
    [[nodiscard]] NavObstacleId AddObstacle(const NavShape& _Shape, bool _Enabled = true);
    void RemoveObstacle(NavObstacleId _Id);
    void SetObstacleEnabled(NavObstacleId _Id, bool _Enabled);
    bool IsObstacleEnabled(NavObstacleId _Id) const;

private:
    struct Obstacle
    {
        NavShape shape;
        bool enabled = true;
        unsigned int ref = 0; // in the tile cache while applied
    };

    void Apply(Obstacle& _Obstacle);
    void Unapply(Obstacle& _Obstacle);

    NavBuildSettings m_Settings;
    std::unique_ptr<NavDetour> m_Detour;
    HandlePool<NavObstacleTag, Obstacle> m_Obstacles;
};

} // namespace Engine
