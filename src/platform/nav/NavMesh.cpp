/*
 * Keeps a Detour navigation mesh, answers queries on it and cuts switchable obstacles into it
 * while it is in use. A query checks its input, snaps its start to a polygon through NearestPoly,
 * lets Detour work in lifted mesh space and brings the result back with ToWorld. Obstacles live in
 * a pool that outlasts the mesh: enabled records what the caller wants, a non-zero ref that the
 * tile cache holds the shape. Build therefore drops the old mesh and zeroes the refs before it
 * applies the enabled obstacles to the new one.
 */
#include "platform/nav/NavMesh.h"

#include "platform/nav/NavDetour.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
// A longer route is cut off at this many polygons. FindPath then sees a last polygon that is not
// the goal's and reports Partial.
constexpr int c_MaxPathPolys = 256;
constexpr int c_MaxCorners = 256;
constexpr int c_MaxVisited = 16;

// Cylinders stand on their base. The web build's older cache has cylinders only: there a box becomes
// the cylinder around it.
template <class Cache> dtStatus AddToCache(Cache& _Cache, const NavShape& _Shape, dtObstacleRef* _Ref)
{
    const glm::vec3& center = _Shape.center;
    const glm::vec3& half = _Shape.halfExtents;
    // addObstacle wants the bottom centre and the full height: a centre at y 1 with half height 1
    // gives a base at y 0 and height 2.
    const glm::vec3 base = center - glm::vec3(0.f, half.y, 0.f);
    if (_Shape.kind == NavShape::Kind::Cylinder)
        return _Cache.addObstacle(&base.x, half.x, 2.f * half.y, _Ref);
    // Chosen at compile time by whether this cache type has addBoxObstacle. In the fallback yaw
    // plays no part, since the circle through the corners holds the box at each angle: half sizes
    // 3 and 4 give radius 5.
    if constexpr (requires { _Cache.addBoxObstacle(&center.x, &half.x, _Shape.yaw, _Ref); })
        return _Cache.addBoxObstacle(&center.x, &half.x, _Shape.yaw, _Ref);
    else
        return _Cache.addObstacle(&base.x, std::hypot(half.x, half.z), 2.f * half.y, _Ref);
}

// Detour turns coordinates into tile numbers with int casts: keep every query box near the mesh.
bool NearBounds(const NavDetour& _Detour, const glm::vec3& _Center, float _Reach)
{
    return glm::all(glm::greaterThanEqual(_Center, _Detour.boundsMin - _Reach)) &&
           glm::all(glm::lessThanEqual(_Center, _Detour.boundsMax + _Reach));
}

// Rasterising puts the mesh surface up to one cell above the ground, a full cell on flat ground
// (the common case): points go in and out of the mesh lifted by that much.
glm::vec3 ToMesh(const NavDetour& _Detour, const glm::vec3& _World)
{
    return _World + glm::vec3(0, _Detour.lift, 0);
}
glm::vec3 ToWorld(const NavDetour& _Detour, const glm::vec3& _Mesh)
{
    return _Mesh - glm::vec3(0, _Detour.lift, 0);
}

// The polygon nearest to _Center (world) within the box of half size _Reach, and the point on it (mesh).
dtPolyRef NearestPoly(const NavDetour& _Detour, const glm::vec3& _Center, float _Reach, glm::vec3& _Point)
{
    // A return of 0 means no polygon, and _Point must not be read then.
    if (!NearBounds(_Detour, _Center, _Reach))
        return 0;
    const glm::vec3 center = ToMesh(_Detour, _Center);
    const float extents[3] = {_Reach, _Reach, _Reach};
    dtPolyRef ref = 0;
    // Success with ref 0 means nothing in range.
    if (dtStatusFailed(_Detour.query->findNearestPoly(&center.x, extents, &_Detour.filter, &ref, &_Point.x)))
        return 0;
    return ref;
}
} // namespace

const char* ToString(NavStatus _Status)
{
    switch (_Status)
    {
    case NavStatus::Ok:
        return "ok";
    case NavStatus::NotFound:
        return "not found";
    case NavStatus::InvalidInput:
        return "invalid input";
    case NavStatus::NotBuilt:
        return "no navigation mesh";
    case NavStatus::Failed:
        return "failed";
    }
    // Reached by a value outside the enum. The switch has no default, so compilers can warn when a
    // new status lacks a case.
    return "?";
}

NavShape NavShape::Box(const glm::vec3& _Center, const glm::vec3& _HalfExtents, float _Yaw)
{
    return {Kind::Box, _Center, _HalfExtents, _Yaw};
}

NavShape NavShape::Cylinder(const glm::vec3& _Center, float _Radius, float _Height)
{
    // Height is halved here because shapes store half extents: 1.8 becomes 0.9.
    return {Kind::Cylinder, _Center, glm::vec3(_Radius, 0.5f * _Height, _Radius), 0.f};
}

// These are defaulted here and not in the header because destroying the unique_ptr needs the full
// NavDetour type, which the header merely declares.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

NavStatus NavMesh::Build(const NavBuildInput& _Input, const NavBuildSettings& _Settings)
{
    // Comes first so that a failed build leaves no mesh, and so that no obstacle keeps a ref into
    // the old cache; Apply would skip such an obstacle.
    Clear();
    NavStatus status = NavStatus::Ok;
    m_Detour = BuildNavDetour(_Input, _Settings, status);
    if (!m_Detour)
        return status;
    // Must be set before the loop: Apply widens shapes by these settings.
    m_Settings = _Settings;
    for (Obstacle& obstacle : m_Obstacles.Items())
        if (obstacle.enabled)
            Apply(obstacle);
    return NavStatus::Ok;
}

bool NavMesh::IsBuilt() const
{
    return m_Detour != nullptr;
}

void NavMesh::Clear()
{
    // The refs belong to the cache that goes away here. Shapes and enabled flags stay for the next
    // Build.
    m_Detour.reset();
    for (Obstacle& obstacle : m_Obstacles.Items())
        obstacle.ref = 0;
}

NavResult<glm::vec3> NavMesh::FindNearestPoint(const glm::vec3& _Position, float _MaxDistance) const
{
    if (!IsFinite(_Position) || !std::isfinite(_MaxDistance) || _MaxDistance < 0.f)
        return NavStatus::InvalidInput;
    if (!m_Detour)
        return NavStatus::NotBuilt;
    // A reach past the whole mesh finds nothing more.
    const float reach = std::min(_MaxDistance, glm::length(m_Detour->boundsMax - m_Detour->boundsMin));
    glm::vec3 point;
    if (!NearestPoly(*m_Detour, _Position, reach, point))
        return NavStatus::NotFound;
    point = ToWorld(*m_Detour, point);
    // Detour searches a box, whose corners lie farther out than the sphere asked for: with a reach
    // of 1 a corner is 1.73 away. The test comes after ToWorld so that the lift is not counted as
    // distance.
    if (glm::length(point - _Position) > _MaxDistance)
        return NavStatus::NotFound;
    return point;
}

// An end off the mesh is no error here: the result is Ok and holds a path with status Invalid and
// no corners, so callers must look at the path's own status too.
NavResult<NavPath> NavMesh::FindPath(const glm::vec3& _From, const glm::vec3& _To) const
{
    if (!IsFinite(_From) || !IsFinite(_To))
        return NavStatus::InvalidInput;
    if (!m_Detour)
        return NavStatus::NotBuilt;
    NavPath path;
    glm::vec3 start, end;
    const dtPolyRef startRef = NearestPoly(*m_Detour, _From, m_Settings.snapDistance, start);
    const dtPolyRef endRef = NearestPoly(*m_Detour, _To, m_Settings.snapDistance, end);
    if (!startRef || !endRef)
        return path;

    dtPolyRef polys[c_MaxPathPolys];
    int polyCount = 0;
    const dtStatus found = m_Detour->query->findPath(startRef, endRef, &start.x, &end.x, &m_Detour->filter,
                                                     polys, &polyCount, c_MaxPathPolys);
    if (dtStatusFailed(found) || polyCount == 0)
        return path;
    path.status = NavPathStatus::Complete;
    // The second test also catches a route cut short by the polygon buffer.
    if (dtStatusDetail(found, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef)
    {
        // Stop at the point of the last reachable polygon nearest to the goal.
        path.status = NavPathStatus::Partial;
        glm::vec3 closest;
        // If this fails, end keeps the goal position.
        if (dtStatusSucceed(
                m_Detour->query->closestPointOnPoly(polys[polyCount - 1], &end.x, &closest.x, nullptr)))
            end = closest;
    }

    float corners[3 * c_MaxCorners];
    int cornerCount = 0;
    // Returns a fresh path because the status in path already says Complete or Partial.
    if (dtStatusFailed(m_Detour->query->findStraightPath(&start.x, &end.x, polys, polyCount, corners, nullptr,
                                                         nullptr, &cornerCount, c_MaxCorners)))
        return NavPath{};
    path.corners.reserve(size_t(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(ToWorld(*m_Detour, {corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]}));
    return path;
}

NavResult<glm::vec3> NavMesh::MoveAlongSurface(const glm::vec3& _From, const glm::vec3& _To) const
{
    if (!IsFinite(_From) || !IsFinite(_To))
        return NavStatus::InvalidInput;
    if (!m_Detour)
        return NavStatus::NotBuilt;
    glm::vec3 start;
    const dtPolyRef startRef = NearestPoly(*m_Detour, _From, m_Settings.snapDistance, start);
    if (!startRef)
        return NavStatus::NotFound;
    // The goal does not go through NearBounds, so it is clamped to keep far coordinates out of
    // Detour: with bounds 0 to 100, an x of 1e9 becomes 100.
    const glm::vec3 goal = ToMesh(*m_Detour, glm::clamp(_To, m_Detour->boundsMin, m_Detour->boundsMax));
    glm::vec3 result;
    dtPolyRef visited[c_MaxVisited];
    int visitedCount = 0;
    if (dtStatusFailed(m_Detour->query->moveAlongSurface(startRef, &start.x, &goal.x, &m_Detour->filter,
                                                         &result.x, visited, &visitedCount, c_MaxVisited)) ||
        visitedCount == 0)
        return NavStatus::Failed;
    // The slide does not follow the surface height, so it is read from the last polygon visited.
    // If that fails, the slide's own height stays.
    float height = result.y;
    if (dtStatusSucceed(m_Detour->query->getPolyHeight(visited[visitedCount - 1], &result.x, &height)))
        result.y = height;
    return ToWorld(*m_Detour, result);
}

// --- switchable obstacles ------------------------------------------------------------------------------

NavObstacleId NavMesh::AddObstacle(const NavShape& _Shape, bool _Enabled)
{
    if (!IsValid(_Shape))
    {
        Log::Error("[NavMesh] AddObstacle: the shape has a non-finite or negative size");
        return {};
    }
    // Stored even when disabled or before Build. If Apply gives up, the id stays valid with ref 0,
    // and the next Build or an off and on switch tries again.
    const NavObstacleId id = m_Obstacles.Add({_Shape, _Enabled, 0});
    if (_Enabled)
        Apply(*m_Obstacles.Find(id));
    return id;
}

void NavMesh::RemoveObstacle(NavObstacleId _Id)
{
    Obstacle* obstacle = m_Obstacles.Find(_Id);
    if (!obstacle)
        return;
    // Must come before Remove: the pool entry holds the ref needed to take the shape out of the
    // cache.
    Unapply(*obstacle);
    m_Obstacles.Remove(_Id);
}

void NavMesh::SetObstacleEnabled(NavObstacleId _Id, bool _Enabled)
{
    Obstacle* obstacle = m_Obstacles.Find(_Id);
    if (!obstacle || obstacle->enabled == _Enabled)
        return;
    obstacle->enabled = _Enabled;
    if (_Enabled)
        Apply(*obstacle);
    else
        Unapply(*obstacle);
}

bool NavMesh::IsObstacleEnabled(NavObstacleId _Id) const
{
    const Obstacle* obstacle = m_Obstacles.Find(_Id);
    // Tells what was asked for; an enabled obstacle may still be unapplied.
    return obstacle && obstacle->enabled;
}

void NavMesh::Apply(Obstacle& _Obstacle)
{
    // A non-zero ref means the shape is already in the cache; adding it twice would lose the first
    // ref.
    if (!m_Detour || _Obstacle.ref != 0)
        return;
    // Widens a copy, so switching on and off does not grow the stored shape.
    const NavShape shape = Widened(_Obstacle.shape, m_Settings);
    const glm::vec3& center = shape.center;
    const glm::vec3& half = shape.halfExtents;

    // The length of the half extents is the radius of a sphere around the shape, enough for any
    // yaw.
    if (!NearBounds(*m_Detour, center, glm::length(half)))
        return; // far from every tile: nothing to cut

    // The cache silently leaves out the tiles of an obstacle beyond the eighth: refuse those. The bounds
    // are the cache's own (a turned box reaches its half diagonal).
    dtTileCache& cache = *m_Detour->cache;
    // 1.4143 is just above the square root of 2: half sizes 2 and 3 give a reach of 4.24.
    const float reach = std::max(half.x, half.z) * (shape.kind == NavShape::Kind::Box ? 1.4143f : 1.f);
    const glm::vec3 low = center - glm::vec3(reach, half.y, reach);
    const glm::vec3 high = center + glm::vec3(reach, half.y, reach);
    // Larger than the limit of 8 so that an excess can be noticed and counted, up to 64.
    dtCompressedTileRef touched[64];
    int touchedCount = 0;
    cache.queryTiles(&low.x, &high.x, touched, &touchedCount, 64);
    if (touchedCount > DT_MAX_TOUCHED_TILES)
    {
        Log::Error("[NavMesh] the obstacle at (" + std::to_string(center.x) + ", " +
                   std::to_string(center.z) + ") spans " + std::to_string(touchedCount) +
                   " tiles, more than 8: it is not applied; split it or use larger tiles");
        return;
    }

    dtObstacleRef ref = 0;
    if (dtStatusFailed(AddToCache(cache, shape, &ref)))
    {
        Log::Error("[NavMesh] an obstacle could not be added (at most " +
                   std::to_string(m_Settings.maxObstacles) + " at a time)");
        return;
    }
    // Stored before the flush and only on success, so a refused obstacle keeps ref 0 and Unapply
    // leaves it alone.
    _Obstacle.ref = ref;
    FlushObstacles(*m_Detour);
}

void NavMesh::Unapply(Obstacle& _Obstacle)
{
    if (!m_Detour || _Obstacle.ref == 0)
        return;
    if (dtStatusFailed(m_Detour->cache->removeObstacle(_Obstacle.ref)))
        Log::Error("[NavMesh] an obstacle could not be removed");
    // Cleared even after a failed removal, or a later Apply would return early.
    _Obstacle.ref = 0;
    FlushObstacles(*m_Detour);
}

} // namespace Engine
