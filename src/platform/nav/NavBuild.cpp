// Building the tiled mesh: each tile's triangles are rasterised (Recast), the walkable area is eroded by
// the agent radius, static obstacles are cut out (widened like the switchable ones: cut before the
// erosion they came out a cell short on their +x side), and the tile's height layers go into the tile
// cache, which turns them into mesh tiles with the switchable obstacles applied.
#include "platform/nav/NavDetour.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine
{

// The size check comes before the copy, so a destination that is too small is reported and stays
// untouched. The bound from maxCompressedSize equals the input size, so a buffer allocated from it
// fits exactly. The object has no state, which is why several tile builders can share one
// compressor.
dtStatus NavCopyCompressor::compress(const unsigned char* _Buffer, const int _BufferSize,
                                     unsigned char* _Compressed, const int _MaxCompressedSize,
                                     int* _CompressedSize)
{
    if (_BufferSize > _MaxCompressedSize)
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(_Compressed, _Buffer, size_t(_BufferSize));
    *_CompressedSize = _BufferSize;
    return DT_SUCCESS;
}

dtStatus NavCopyCompressor::decompress(const unsigned char* _Compressed, const int _CompressedSize,
                                       unsigned char* _Buffer, const int _MaxBufferSize, int* _BufferSize)
{
    // _BufferSize is written only on success, so a caller must check the status before reading it.
    if (_CompressedSize > _MaxBufferSize)
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(_Buffer, _Compressed, size_t(_CompressedSize));
    *_BufferSize = _CompressedSize;
    return DT_SUCCESS;
}

void NavMarkWalkable::process(dtNavMeshCreateParams* _Params, unsigned char* _PolyAreas,
                              unsigned short* _PolyFlags)
{
    // The flag comes from the area alone: a polygon of the walkable area gets c_NavWalkableFlag,
    // any other gets 0. The query filter set in BuildNavDetour includes just that flag, so a
    // polygon left at 0 cannot be walked on.
    for (int i = 0; i < _Params->polyCount; ++i)
        _PolyFlags[i] = _PolyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? c_NavWalkableFlag : 0;
}

// Zero half extents pass; NaN and infinity do not. Yaw may be any finite angle, in radians, since
// it only goes through sine and cosine.
bool IsValid(const NavShape& _Shape)
{
    return IsFinite(_Shape.center) && IsFinite(_Shape.halfExtents) && std::isfinite(_Shape.yaw) &&
           glm::all(glm::greaterThanEqual(_Shape.halfExtents, glm::vec3(0.f)));
}

// Adding half a climb to the half height while lowering the center by the same amount keeps the
// top where it was and drops the bottom by a whole climb. With radius 0.4 and climb 0.4, a box
// centered at y = 1 with half extents (2, 1, 0.5) becomes (2.4, 1.2, 0.9) at y = 0.8: it now spans
// -0.4 to 2 instead of 0 to 2.
NavShape Widened(const NavShape& _Shape, const NavBuildSettings& _Settings)
{
    NavShape widened = _Shape;
    widened.halfExtents +=
        glm::vec3(_Settings.agentRadius, 0.5f * _Settings.agentMaxClimb, _Settings.agentRadius);
    widened.center.y -= 0.5f * _Settings.agentMaxClimb;
    return widened;
}

// Asked of the obstacles rather than of update(): the web build's older Detour has no "up to date" flag.
static bool ObstaclesSettled(const dtTileCache& _Cache)
{
    // The loop covers every obstacle slot, including unused ones, whose state is neither of the
    // two pending ones.
    for (int i = 0; i < _Cache.getObstacleCount(); ++i)
    {
        const unsigned char state = _Cache.getObstacle(i)->state;
        if (state == DT_OBSTACLE_PROCESSING || state == DT_OBSTACLE_REMOVING)
            return false;
    }
    return true;
}

// The update must come before the check: a queued removal changes the obstacle's state only once
// update has picked it up, so checking first could report a settled cache with work still waiting.
// The loop has a fixed limit, so a cache that never settles ends in an error instead of a hang.
bool FlushObstacles(NavDetour& _Detour)
{
    // One tile is rebuilt per update; an obstacle touches at most DT_MAX_TOUCHED_TILES.
    for (int i = 0; i < 4 * DT_MAX_TOUCHED_TILES; ++i)
    {
        if (dtStatusFailed(_Detour.cache->update(0.f, _Detour.mesh.get())))
        {
            Log::Error("[NavMesh] rebuilding tiles for an obstacle failed");
            return false;
        }
        if (ObstaclesSettled(*_Detour.cache))
            return true;
    }
    Log::Error("[NavMesh] obstacle changes did not settle");
    return false;
}

namespace
{
static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are handed to Recast as packed floats");

// The web build's older Recast reports no rasterisation failure.
template <class... Args> bool RasterizeTriangles(Args&&... _Args)
{
    // Both branches depend on the template arguments, so the one not taken is never instantiated.
    // An ordinary if would not compile where the function returns void.
    if constexpr (std::is_void_v<decltype(rcRasterizeTriangles(std::forward<Args>(_Args)...))>)
    {
        rcRasterizeTriangles(std::forward<Args>(_Args)...);
        return true;
    }
    else
        return rcRasterizeTriangles(std::forward<Args>(_Args)...);
}

// Recast's messages about one tile. Tiles are built on several threads, so the lines wait here and
// reach the game's log once every tile is done, in tile order.
class TileContext : public rcContext
{
public:
    void WriteToLog() const
    {
        for (const auto& [level, text] : m_Lines)
            Log::Write(level, text);
    }

protected:
    // Progress messages are dropped; errors and warnings are kept. The text is copied into a
    // string because Recast's message buffer does not outlive the call.
    void doLog(const rcLogCategory _Category, const char* _Message, const int _Length) override
    {
        if (_Category == RC_LOG_ERROR || _Category == RC_LOG_WARNING)
            m_Lines.emplace_back(_Category == RC_LOG_ERROR ? LogLevel::Error : LogLevel::Warning,
                                 "[NavMesh] " + std::string(_Message, size_t(_Length)));
    }

private:
    std::vector<std::pair<LogLevel, std::string>> m_Lines;
};

// Turns a library free function into a deleter type. The function is a template argument, so the
// unique_ptr stores no extra pointer, and early returns in BuildTileLayers release whatever was
// allocated so far.
template <class T, void (*Free)(T*)> struct Freer
{
    void operator()(T* _Object) const { Free(_Object); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using LayerSet =
    std::unique_ptr<rcHeightfieldLayerSet, Freer<rcHeightfieldLayerSet, rcFreeHeightfieldLayerSet>>;
// Layer data is allocated with Detour's allocator, so it has to go back through dtFree and not
// delete.
struct FreeBlob
{
    void operator()(unsigned char* _Data) const { dtFree(_Data); }
};
using Blob = std::unique_ptr<unsigned char, FreeBlob>;
struct TileBlob
{
    Blob data;
    int size;
};

// It always returns false, so a check can log, set the status and leave in a single return
// statement. Callers that return a pointer call it and then return null themselves.
bool Fail(NavStatus& _Status, NavStatus _Why, const std::string& _Message)
{
    Log::Error("[NavMesh] build: " + _Message);
    _Status = _Why;
    return false;
}

// Everything MakeGrid divides by is proven positive here. Radius and climb may be zero: a zero
// radius skips the erosion later.
bool CheckSettings(const NavBuildSettings& _S, NavStatus& _Status)
{
    auto positive = [](float _Value) { return std::isfinite(_Value) && _Value > 0.f; };
    if (!positive(_S.cellSize) || !positive(_S.cellHeight) || !positive(_S.agentHeight) ||
        !positive(_S.snapDistance) || !std::isfinite(_S.agentRadius) || _S.agentRadius < 0.f ||
        !std::isfinite(_S.agentMaxClimb) || _S.agentMaxClimb < 0.f)
        return Fail(_Status, NavStatus::InvalidInput, "sizes in the settings must be finite and positive");
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(_S.agentMaxSlope >= 0.f && _S.agentMaxSlope < 90.f))
        return Fail(_Status, NavStatus::InvalidInput, "agentMaxSlope must be in [0, 90) degrees");
    // The upper limit keeps a layer's width, height and cell bounds within the unsigned chars of
    // the tile cache header.
    if (_S.tileSize < 16 || _S.tileSize > 255)
        return Fail(_Status, NavStatus::InvalidInput, "tileSize must be in 16..255 cells");
    // An obstacle reference in the tile cache has 16 bits for the obstacle's index.
    if (_S.maxObstacles < 1 || _S.maxObstacles > 0xffff)
        return Fail(_Status, NavStatus::InvalidInput, "maxObstacles must be in 1..65535");
    if (_S.agentHeight / _S.cellHeight < 3.f || _S.agentRadius / _S.cellSize > 250.f)
        return Fail(_Status, NavStatus::InvalidInput,
                    "the agent must be at least 3 cells high and under 250 wide");
    return true;
}

bool CheckInput(const NavBuildInput& _Input, NavStatus& _Status)
{
    if (_Input.indices.empty() || _Input.indices.size() % 3 != 0)
        return Fail(_Status, NavStatus::InvalidInput,
                    "the walkable geometry needs a positive multiple of 3 indices, it has " +
                        std::to_string(_Input.indices.size()));
    // Recast takes vertex counts and indices as int. With this limit and the range check on the
    // indices below, the later conversions cannot turn negative.
    if (_Input.vertices.size() > size_t(INT32_MAX))
        return Fail(_Status, NavStatus::InvalidInput, "too many vertices");
    for (size_t i = 0; i < _Input.vertices.size(); ++i)
        if (!IsFinite(_Input.vertices[i]))
            return Fail(_Status, NavStatus::InvalidInput, "vertex " + std::to_string(i) + " is not finite");
    // This also catches an empty vertex list, since there are at least three indices by now and
    // even index 0 is out of range. MakeGrid and BuildTileLayers rely on that when they take a
    // first vertex without asking.
    for (size_t i = 0; i < _Input.indices.size(); ++i)
        if (_Input.indices[i] >= _Input.vertices.size())
            return Fail(_Status, NavStatus::InvalidInput,
                        "index " + std::to_string(i) + " is " + std::to_string(_Input.indices[i]) +
                            ", past the " + std::to_string(_Input.vertices.size()) + " vertices");
    for (size_t i = 0; i < _Input.obstacles.size(); ++i)
        if (!IsValid(_Input.obstacles[i]))
            return Fail(_Status, NavStatus::InvalidInput,
                        "static obstacle " + std::to_string(i) + " has a non-finite or negative size");
    return true;
}

// Sizes of one tile's rasterisation in cells, and its bounds.
struct TileGrid
{
    rcConfig config{};
    glm::vec3 min{0.f}, max{0.f}; // of the whole mesh
    float tileWorld = 0.f;
    int tilesX = 0, tilesZ = 0;
};

// Agent sizes are rounded to the cautious side: height and radius up, climb down. With cells of
// 0.2 by 0.1, a height of 1.75 gives 18 cells, a radius of 0.5 gives 3 and a climb of 0.45 gives
// 4.
TileGrid MakeGrid(const NavBuildInput& _Input, const NavBuildSettings& _S)
{
    TileGrid grid;
    rcConfig& c = grid.config;
    c.cs = _S.cellSize;
    c.ch = _S.cellHeight;
    c.walkableSlopeAngle = _S.agentMaxSlope;
    c.walkableHeight = int(std::ceil(_S.agentHeight / c.ch));
    c.walkableClimb = int(std::floor(_S.agentMaxClimb / c.ch));
    c.walkableRadius = int(std::ceil(_S.agentRadius / c.cs));
    c.maxEdgeLen = int(12.f / c.cs);
    c.maxSimplificationError = 1.3f;
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.tileSize = _S.tileSize;
    // Each tile is rasterised with a margin, so that erosion and the filters at its edge see the
    // neighbouring ground; otherwise every tile seam would be eroded like an outer edge. For a
    // radius of 2 cells the border is 5, and a 64-cell tile is rasterised as 74 by 74.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + 2 * c.borderSize;
    c.height = c.width;
    // Bounds grow from vertices that triangles use, so stray unused vertices do not add empty
    // tiles.
    grid.min = grid.max = _Input.vertices[_Input.indices[0]];
    for (uint32_t index : _Input.indices)
    {
        grid.min = glm::min(grid.min, _Input.vertices[index]);
        grid.max = glm::max(grid.max, _Input.vertices[index]);
    }
    // A flat floor has equal minimum and maximum heights; the added agent height gives the
    // rasterised volume some vertical extent.
    grid.max.y += _S.agentHeight;
    grid.tileWorld = float(c.tileSize) * c.cs;
    // Partial tiles are rounded up: 30 units over tiles of 12.8 need 3. The minimum of 1 covers
    // geometry with no extent along an axis, such as a wall seen edge-on.
    grid.tilesX = std::max(1, int(std::ceil((grid.max.x - grid.min.x) / grid.tileWorld)));
    grid.tilesZ = std::max(1, int(std::ceil((grid.max.z - grid.min.z) / grid.tileWorld)));
    return grid;
}

// _Shape is already widened.
void CutStaticObstacle(rcContext& _Context, const NavShape& _Shape, rcCompactHeightfield& _Field)
{
    const float bottom = _Shape.center.y - _Shape.halfExtents.y;
    const float top = _Shape.center.y + _Shape.halfExtents.y;
    if (_Shape.kind == NavShape::Kind::Cylinder)
    {
        const float base[3] = {_Shape.center.x, bottom, _Shape.center.z};
        rcMarkCylinderArea(&_Context, base, _Shape.halfExtents.x, top - bottom, RC_NULL_AREA, _Field);
        return;
    }
    // The box's own x and z axes after turning by yaw about +y.
    const glm::vec2 axisX(std::cos(_Shape.yaw), -std::sin(_Shape.yaw));
    const glm::vec2 axisZ(std::sin(_Shape.yaw), std::cos(_Shape.yaw));
    const glm::vec2 center(_Shape.center.x, _Shape.center.z);
    float corners[12];
    // The signs walk around the rectangle. Listing them row by row would make the outline cross
    // itself, and the polygon test would miss part of the box.
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        const glm::vec2 corner = center + axisX * (_Shape.halfExtents.x * signs[i][0]) +
                                 axisZ * (_Shape.halfExtents.z * signs[i][1]);
        corners[3 * i + 0] = corner.x;
        corners[3 * i + 1] = bottom;
        corners[3 * i + 2] = corner.y;
    }
    rcMarkConvexPolyArea(&_Context, corners, 4, bottom, top, RC_NULL_AREA, _Field);
}

// Rasterises the triangles near tile (tx, tz) and appends its height layers, ready for the cache.
bool BuildTileLayers(rcContext& _Context, const NavBuildInput& _Input,
                     const std::vector<NavShape>& _Obstacles, const std::vector<int>& _Triangles,
                     const std::vector<glm::vec4>& _TriangleRects, const TileGrid& _Grid, int _Tx, int _Tz,
                     NavCopyCompressor& _Compressor, std::vector<TileBlob>& _Out)
{
    // The shared grid is copied because each tile sets its own bounds; several threads read the
    // original at once. The vertical bounds are the same for all tiles, so their height cells line
    // up at the seams.
    rcConfig c = _Grid.config;
    const float border = float(c.borderSize) * c.cs;
    c.bmin[0] = _Grid.min.x + float(_Tx) * _Grid.tileWorld - border;
    c.bmin[1] = _Grid.min.y;
    c.bmin[2] = _Grid.min.z + float(_Tz) * _Grid.tileWorld - border;
    c.bmax[0] = _Grid.min.x + float(_Tx + 1) * _Grid.tileWorld + border;
    c.bmax[1] = _Grid.max.y;
    c.bmax[2] = _Grid.min.z + float(_Tz + 1) * _Grid.tileWorld + border;

    std::vector<int> triangles;
    for (size_t t = 0; t < _TriangleRects.size(); ++t)
    {
        const glm::vec4& r = _TriangleRects[t]; // min x, min z, max x, max z
        // Touching counts as overlapping, so a triangle lying exactly on a border is kept by both
        // tiles. The rectangle test may let in a triangle that misses the tile, which costs time
        // but adds no cells.
        if (r.x <= c.bmax[0] && r.z >= c.bmin[0] && r.y <= c.bmax[2] && r.w >= c.bmin[2])
            triangles.insert(triangles.end(), _Triangles.begin() + 3 * t, _Triangles.begin() + 3 * t + 3);
    }
    // A hole in the level is not a failure: the tile is built, with no layers.
    if (triangles.empty())
        return true;

    const float* vertices = &_Input.vertices[0].x;
    const int vertexCount = int(_Input.vertices.size());
    const int triangleCount = int(triangles.size() / 3);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&_Context, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch))
        return false;
    // Areas start at 0, which is unwalkable; the call below raises only triangles that are flat
    // enough and wound to face up. A floor with reversed winding therefore yields no walkable
    // ground.
    std::vector<unsigned char> areas(size_t(triangleCount), 0);
    rcMarkWalkableTriangles(&_Context, c.walkableSlopeAngle, vertices, vertexCount, triangles.data(),
                            triangleCount, areas.data());
    if (!RasterizeTriangles(&_Context, vertices, vertexCount, triangles.data(), areas.data(), triangleCount,
                            *solid, c.walkableClimb))
        return false;
    // This filter makes low steps such as kerbs walkable again and could undo the verdict of the
    // other two, so it goes first. Those then drop ledges with too deep a fall and spots without
    // headroom for the agent.
    rcFilterLowHangingWalkableObstacles(&_Context, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&_Context, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&_Context, c.walkableHeight, *solid);

    CompactHeightfield field(rcAllocCompactHeightfield());
    if (!field || !rcBuildCompactHeightfield(&_Context, c.walkableHeight, c.walkableClimb, *solid, *field))
        return false;
    // The solid field is no longer needed, so its memory is released before the layers are built;
    // several tiles may be in work at once.
    solid.reset();
    if (c.walkableRadius > 0 && !rcErodeWalkableArea(&_Context, c.walkableRadius, *field))
        return false;
    // The shapes already include the agent radius. Cutting them before the erosion would add the
    // radius a second time.
    for (const NavShape& obstacle : _Obstacles)
        CutStaticObstacle(_Context, obstacle, *field);

    // Overlapping floors are split into separate layers, so a bridge above a road gives two for
    // the same tile. The border is stripped here, leaving layers of tileSize cells.
    LayerSet layers(rcAllocHeightfieldLayerSet());
    if (!layers || !rcBuildHeightfieldLayers(&_Context, *field, c.borderSize, c.walkableHeight, *layers))
        return false;
    for (int i = 0; i < layers->nlayers; ++i)
    {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = _Tx;
        // The cache's second tile axis is called y, but it runs along world z.
        header.ty = _Tz;
        header.tlayer = i;
        std::copy(layer.bmin, layer.bmin + 3, header.bmin);
        std::copy(layer.bmax, layer.bmax + 3, header.bmax);
        header.width = (unsigned char)layer.width;
        header.height = (unsigned char)layer.height;
        header.minx = (unsigned char)layer.minx;
        header.maxx = (unsigned char)layer.maxx;
        header.miny = (unsigned char)layer.miny;
        header.maxy = (unsigned char)layer.maxy;
        header.hmin = (unsigned short)layer.hmin;
        header.hmax = (unsigned short)layer.hmax;
        unsigned char* data = nullptr;
        int size = 0;
        // The header and the layer's arrays are packed into one newly allocated buffer, so the
        // layer set can be freed afterwards. The Blob takes ownership of that buffer.
        if (dtStatusFailed(dtBuildTileCacheLayer(&_Compressor, &header, layer.heights, layer.areas,
                                                 layer.cons, &data, &size)))
            return false;
        _Out.push_back({Blob(data), size});
    }
    return true;
}

// Runs _Work on this thread and on up to three more (fewer for fewer jobs). The browser build has
// no threads.
void RunOnWorkers(size_t _Jobs, const std::function<void()>& _Work)
{
#ifdef __EMSCRIPTEN__
    (void)_Jobs;
#else
    // The smallest of three limits wins: 10 jobs on 8 cores get 3 helpers, 2 jobs get 1. The core
    // count may be reported as 0, and the inner max keeps the subtraction from wrapping around.
    const size_t helpers = std::min<size_t>(
        {3, _Jobs > 0 ? _Jobs - 1 : 0, std::max(1u, std::thread::hardware_concurrency()) - 1});
    // Each jthread joins when the vector is destroyed, after this thread has run _Work too. The
    // function therefore returns only when all work is done, and _Work may refer to the caller's
    // locals. It has to share out the jobs itself, as every thread runs the same function.
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < helpers; ++i)
        threads.emplace_back(_Work);
#endif
    _Work();
}

// Exact powers stay as they are: 5 gives 8, 8 gives 8, and 0 gives 1.
unsigned int NextPowerOfTwo(unsigned int _Value)
{
    unsigned int power = 1;
    while (power < _Value)
        power <<= 1;
    return power;
}

// Expects a power of two: 8 gives 3 and 1 gives 0.
int Log2(unsigned int _PowerOfTwo)
{
    int bits = 0;
    while ((1u << bits) < _PowerOfTwo)
        ++bits;
    return bits;
}
} // namespace

std::unique_ptr<NavDetour> BuildNavDetour(const NavBuildInput& _Input, const NavBuildSettings& _Settings,
                                          NavStatus& _Status)
{
    if (!CheckSettings(_Settings, _Status) || !CheckInput(_Input, _Status))
        return nullptr;

    const TileGrid grid = MakeGrid(_Input, _Settings);
    // The product is taken in 64 bits, since two large int counts could overflow, and it is
    // checked before the tile array is allocated.
    if (int64_t(grid.tilesX) * grid.tilesZ > (1 << 16))
    {
        Fail(_Status, NavStatus::InvalidInput,
             "the walkable area spans " + std::to_string(grid.tilesX) + " x " + std::to_string(grid.tilesZ) +
                 " tiles; use larger cells or tiles");
        return nullptr;
    }

    std::vector<int> triangles(_Input.indices.begin(), _Input.indices.end());
    // The x and z extents of each triangle are worked out once, because every tile tests all
    // triangles against its own bounds.
    std::vector<glm::vec4> rects(triangles.size() / 3);
    for (size_t t = 0; t < rects.size(); ++t)
    {
        const glm::vec3& a = _Input.vertices[size_t(triangles[3 * t])];
        const glm::vec3& b = _Input.vertices[size_t(triangles[3 * t + 1])];
        const glm::vec3& c = _Input.vertices[size_t(triangles[3 * t + 2])];
        rects[t] = {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}), std::max({a.x, b.x, c.x}),
                    std::max({a.z, b.z, c.z})};
    }

    std::vector<NavShape> obstacles;
    for (const NavShape& obstacle : _Input.obstacles)
        obstacles.push_back(Widened(obstacle, _Settings));

    // This object must stay at one address: the cache is later given pointers to its allocator,
    // compressor and mesh process.
    auto detour = std::make_unique<NavDetour>();
    // Tiles are independent: each is built apart (on a few threads), then their layers are joined in
    // tile order, so the mesh is the same whatever the threads did first.
    struct Tile
    {
        TileContext context;
        std::vector<TileBlob> blobs;
        bool built = false;
    };
    std::vector<Tile> tiles(size_t(grid.tilesX) * size_t(grid.tilesZ));
    // Each fetch hands out an index once, and a thread writes only to the tile it drew, so no lock
    // is needed. The array is not resized while they run. With 3 tiles along x, index 7 is tile x
    // = 1, z = 2.
    std::atomic<size_t> next{0};
    auto work = [&]
    {
        for (size_t i = next++; i < tiles.size(); i = next++)
            tiles[i].built = BuildTileLayers(tiles[i].context, _Input, obstacles, triangles, rects, grid,
                                             int(i % size_t(grid.tilesX)), int(i / size_t(grid.tilesX)),
                                             detour->compressor, tiles[i].blobs);
    };
    RunOnWorkers(tiles.size(), work);
    std::vector<TileBlob> blobs;
    // A tile's messages are written before its result is tested, so Recast's own reason for a
    // failure precedes the general error.
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        tiles[i].context.WriteToLog();
        if (!tiles[i].built)
        {
            Fail(_Status, NavStatus::Failed,
                 "rasterising tile " + std::to_string(i % size_t(grid.tilesX)) + ", " +
                     std::to_string(i / size_t(grid.tilesX)) + " failed");
            return nullptr;
        }
        std::move(tiles[i].blobs.begin(), tiles[i].blobs.end(), std::back_inserter(blobs));
    }

    // Detour packs tile, polygon and salt into 32 bits; the salt needs at least 10.
    const unsigned int maxTiles = NextPowerOfTwo(std::max<unsigned int>(1, unsigned(blobs.size())));
    // Every layer can become a mesh tile, so the tile bits follow from the number of layers and
    // not from the grid.
    const int tileBits = Log2(maxTiles);
    if (tileBits > 14)
    {
        Fail(_Status, NavStatus::InvalidInput, std::to_string(blobs.size()) + " tile layers are too many");
        return nullptr;
    }
    // With 8 tiles (3 bits) the cap of 16 polygon bits applies and leaves 13 for the salt. With 14
    // tile bits, 8 remain for polygons and 10 for the salt, which is why more tile bits are
    // refused above.
    const int polyBits = std::min(16, 22 - tileBits);

    dtTileCacheParams cacheParams{};
    cacheParams.orig[0] = grid.min.x;
    cacheParams.orig[1] = grid.min.y;
    cacheParams.orig[2] = grid.min.z;
    cacheParams.cs = _Settings.cellSize;
    cacheParams.ch = _Settings.cellHeight;
    cacheParams.width = _Settings.tileSize;
    cacheParams.height = _Settings.tileSize;
    // The cache wants agent sizes in world units, unlike rcConfig, which holds them in cells.
    cacheParams.walkableHeight = _Settings.agentHeight;
    cacheParams.walkableRadius = _Settings.agentRadius;
    cacheParams.walkableClimb = _Settings.agentMaxClimb;
    cacheParams.maxSimplificationError = grid.config.maxSimplificationError;
    cacheParams.maxTiles = int(maxTiles);
    cacheParams.maxObstacles = _Settings.maxObstacles;

    dtNavMeshParams meshParams{};
    // Origin and tile size must agree with the cache's, or its tiles would land in the wrong
    // places of the mesh.
    std::copy(cacheParams.orig, cacheParams.orig + 3, meshParams.orig);
    meshParams.tileWidth = grid.tileWorld;
    meshParams.tileHeight = grid.tileWorld;
    meshParams.maxTiles = int(maxTiles);
    meshParams.maxPolys = 1 << polyBits;

    detour->cache.reset(dtAllocTileCache());
    detour->mesh.reset(dtAllocNavMesh());
    detour->query.reset(dtAllocNavMeshQuery());
    // The mesh is initialised before the query that is attached to it. The last argument is the
    // number of nodes one search may use.
    if (!detour->cache || !detour->mesh || !detour->query ||
        dtStatusFailed(
            detour->cache->init(&cacheParams, &detour->alloc, &detour->compressor, &detour->markWalkable)) ||
        dtStatusFailed(detour->mesh->init(&meshParams)) ||
        dtStatusFailed(detour->query->init(detour->mesh.get(), 2048)))
    {
        Fail(_Status, NavStatus::Failed, "setting up the mesh failed");
        return nullptr;
    }
    // The flag makes the cache free the data itself, so the Blob lets go only after addTile has
    // succeeded. On failure the Blob still owns it and frees it.
    for (TileBlob& blob : blobs)
    {
        if (dtStatusFailed(
                detour->cache->addTile(blob.data.get(), blob.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
        {
            Fail(_Status, NavStatus::Failed, "adding a tile layer failed");
            return nullptr;
        }
        (void)blob.data.release(); // the cache owns it now
    }
    // Positions without layers simply succeed. No switchable obstacle has been added yet, so these
    // tiles show just the static cuts.
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx)
            if (dtStatusFailed(detour->cache->buildNavMeshTilesAt(tx, tz, detour->mesh.get())))
            {
                Fail(_Status, NavStatus::Failed,
                     "building tile " + std::to_string(tx) + ", " + std::to_string(tz) + " failed");
                return nullptr;
            }
    detour->filter.setIncludeFlags(c_NavWalkableFlag);
    detour->filter.setExcludeFlags(0);
    detour->boundsMin = grid.min;
    // The x and z bounds are extended to whole tiles: 30 units of ground in 3 tiles of 12.8 end at
    // 38.4. The height bound stays that of the grid.
    detour->boundsMax = glm::max(grid.max, grid.min + glm::vec3(float(grid.tilesX) * grid.tileWorld, 0.f,
                                                                float(grid.tilesZ) * grid.tileWorld));
    detour->lift = _Settings.cellHeight;
    _Status = NavStatus::Ok;
    return detour;
}

} // namespace Engine
