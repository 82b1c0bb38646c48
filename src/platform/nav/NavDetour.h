// Inside the nav module: the Recast/Detour objects behind a NavMesh, and the build that makes them.
#pragma once

#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <memory>

namespace Engine
{

// Tile layers are stored as they are: the cache insists on a compressor, nothing needs the space.
struct NavCopyCompressor : dtTileCacheCompressor
{
    int maxCompressedSize(const int _BufferSize) override { return _BufferSize; }
    dtStatus compress(const unsigned char* _Buffer, const int _BufferSize, unsigned char* _Compressed,
                      const int _MaxCompressedSize, int* _CompressedSize) override;
    dtStatus decompress(const unsigned char* _Compressed, const int _CompressedSize, unsigned char* _Buffer,
                        const int _MaxBufferSize, int* _BufferSize) override;
};

// Rebuilt tiles come out with poly flags 0, which every query filter skips: mark the walkable ones.
struct NavMarkWalkable : dtTileCacheMeshProcess
{
    void process(dtNavMeshCreateParams* _Params, unsigned char* _PolyAreas,
                 unsigned short* _PolyFlags) override;
};

constexpr unsigned short c_NavWalkableFlag = 1;

struct NavDetour
{
    struct FreeMesh
    {
        void operator()(dtNavMesh* _Mesh) const { dtFreeNavMesh(_Mesh); }
    };
    struct FreeCache
    {
        void operator()(dtTileCache* _Cache) const { dtFreeTileCache(_Cache); }
    };
    struct FreeQuery
    {
        void operator()(dtNavMeshQuery* _Query) const { dtFreeNavMeshQuery(_Query); }
    };

    // The cache keeps pointers to these three: they are declared first so they die last.
    dtTileCacheAlloc alloc;
    NavCopyCompressor compressor;
    NavMarkWalkable markWalkable;
    std::unique_ptr<dtNavMesh, FreeMesh> mesh;
    std::unique_ptr<dtTileCache, FreeCache> cache;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    dtQueryFilter filter;
    glm::vec3 boundsMin{0.f}, boundsMax{0.f};
    float lift = 0.f; // height of the mesh surface above flat ground: one cell
};

// Builds the whole mesh; logs and returns null on bad input or a library failure.
std::unique_ptr<NavDetour> BuildNavDetour(const NavBuildInput& _Input, const NavBuildSettings& _Settings,
                                          NavStatus& _Status);

// Finite, non-negative sizes.
bool IsValid(const NavShape& _Shape);

// Obstacles keep agents a radius away, and reach a climb below their bottom so that one standing on the
// ground takes the ground with it.
NavShape Widened(const NavShape& _Shape, const NavBuildSettings& _Settings);

// Runs the cache until every obstacle request is in the mesh.
bool FlushObstacles(NavDetour& _Detour);

} // namespace Engine
