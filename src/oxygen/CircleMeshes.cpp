/*
 * Turns radii and sampled outlines into triangle arrays, and circle values into placement and
 * shader numbers. The builders replace the contents of the buffers they are given; nothing is kept
 * between calls. Disc vertices lie around the origin, so the same mesh can be moved by the disc
 * look and enlarged by the fog look's scale.
 */
#include "oxygen/CircleMeshes.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float c_TwoPi = 6.28318530717958647692f;
// Discs and fog discs sit this far below the circle plane.
constexpr float c_DiscDepth = -1.f;
constexpr glm::vec4 c_DiscFill(1.f, 0.f, 0.f, 1.f);
constexpr glm::vec4 c_FogFill(0.f, 1.f, 0.f, 1.f);
} // namespace

void MeshBuffers::Clear()
{
    m_Positions.clear();
    m_Normals.clear();
    m_Uvs.clear();
    m_Indices.clear();
}

void BuildBorderMesh(const CircleOutline::Hull& _Hull, float _BorderHeight, float _BorderUnderHeight,
                     MeshBuffers& _Mesh)
{
    _Mesh.Clear();
    // Unsigned, so the ring loop tests k + 1 < n: with an empty hull, n - 1 would wrap to a huge
    // count.
    uint32_t n = uint32_t(_Hull.m_HullXYZ.size());
    // The lower ring fills vertices 0 to n - 1 and the upper ring n to 2n - 1; the indices below
    // rely on that order.
    for (float offset : {-_BorderUnderHeight, _BorderHeight})
    {
        for (uint32_t k = 0; k < n; ++k)
        {
            _Mesh.m_Positions.push_back(_Hull.m_HullXYZ[k] + glm::vec3(0.f, offset, 0.f));
            _Mesh.m_Uvs.push_back(_Hull.m_HullXZ[k]);
        }
    }
    // The quad between point k, the next point and their upper twins, in both windings; the last
    // point closes the ring (its two triangle pairs come the other way round).
    for (uint32_t k = 0; k + 1 < n; ++k)
        _Mesh.m_Indices.insert(_Mesh.m_Indices.end(), {k, n + k, n + k + 1, k, n + k + 1, n + k, k, k + 1,
                                                       n + k + 1, k, n + k + 1, k + 1});
    if (n > 0)
    {
        // Handled apart because k + 1 would be n, an upper vertex, instead of 0. With n = 4 this
        // joins 3 and 0 to their twins 7 and 4.
        uint32_t k = n - 1;
        _Mesh.m_Indices.insert(_Mesh.m_Indices.end(), {k, 0, n, k, n, 0, k, n + k, n, k, n, n + k});
    }
}

bool BuildDiscMesh(float _Radius, float _PerimeterOffset, float _BorderThickness, MeshBuffers& _Mesh)
{
    bool isUsable = _Radius <= CircleOutline::c_MaxCoordinate && std::isfinite(_BorderThickness);
    float count = _PerimeterOffset > 0.f ? _Radius * c_TwoPi / _PerimeterOffset : 0.f;
    // The negated test also catches NaN and negative radii. Radius 0.9 with offset 2 gives 2.83
    // and is refused; radius 5 gives 15.7, hence 15 rim points 24 degrees apart.
    if (!isUsable || !(count >= 3.f))
        return false;
    // Clamped while still a float, since converting a value too large for the integer type is
    // undefined.
    uint32_t n = uint32_t(std::min(std::floor(count), float(CircleOutline::c_MaxArcPoints)));
    _Mesh.Clear();
    _Mesh.m_Positions.push_back(glm::vec3(0.f));
    float rim = _Radius + _BorderThickness;
    float step = 360.f / float(n);
    float angle = 0.f;
    for (uint32_t k = 1; k <= n; ++k, angle += step)
    {
        float radians = glm::radians(angle);
        _Mesh.m_Positions.push_back(glm::vec3(std::cos(radians) * rim, 0.f, -std::sin(radians) * rim));
    }
    for (const glm::vec3& position : _Mesh.m_Positions)
    {
        _Mesh.m_Uvs.push_back({position.x, position.z});
        _Mesh.m_Normals.push_back({0.f, 1.f, 0.f});
    }
    // A fan around vertex 0, wound so its triangles face up like the normals; the last one returns
    // to rim vertex 1.
    for (uint32_t k = 1; k <= n; ++k)
        _Mesh.m_Indices.insert(_Mesh.m_Indices.end(), {0u, k, k < n ? k + 1 : 1u});
    return true;
}

DiscLook GetDiscLook(const glm::vec3& _Center, float _Radius, float _BorderThickness)
{
    DiscLook look;
    // The height ignores the centre's y, which reaches the shader through m_Center only.
    look.m_Position = glm::vec3(_Center.x, c_DiscDepth, _Center.z);
    look.m_FillColor = c_DiscFill;
    look.m_Center = glm::vec4(_Center, 0.f);
    // The middle of the border band: radius 10 and thickness 0.2 give 10.1, halfway to the rim at
    // 10.2.
    look.m_Radius = _Radius + _BorderThickness / 2.f;
    look.m_Thickness = _BorderThickness;
    return look;
}

DiscLook GetFogLook(const glm::vec3& _Center, float _Radius, float _BorderThickness, float _FogOffset,
                    float _FogBorderThickness)
{
    float ring = _Radius + _BorderThickness / 2.f;
    DiscLook look;
    look.m_Position = glm::vec3(0.f, c_DiscDepth, 0.f);
    // Scales the shared mesh so that the ring lands on the fog radius: 10.1 with offset 3 gives
    // 13.1 / 10.1, about 1.3. A ring of zero or less keeps scale 1 and avoids the division.
    look.m_Scale = ring > 0.f ? (ring + _FogOffset) / ring : 1.f;
    look.m_FillColor = c_FogFill;
    look.m_Center = glm::vec4(_Center, 0.f);
    look.m_Radius = ring + _FogOffset;
    look.m_Thickness = _FogBorderThickness;
    return look;
}
