// The generated meshes of the oxygen area, as plain vertex and index arrays for CircleManager to
// upload: a flat disc for each circle (its fog disc shows the same mesh, scaled), and a border
// wall along each sampled outline. Also the placement and shader values of discs and fog discs.
#pragma once

#include "oxygen/CircleOutline.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

// Refilled in place by the builders, so one set of buffers serves every mesh of a refresh.
struct MeshBuffers
{
    std::vector<glm::vec3> m_Positions;
    std::vector<glm::vec3> m_Normals; // empty for walls
    std::vector<glm::vec2> m_Uvs;
    std::vector<uint32_t> m_Indices; // three per triangle

    void Clear();
};

// A wall through the hull points: 2N vertices (the points moved down by _BorderUnderHeight, then
// the same points moved up by _BorderHeight), each with its point's (x, z) as texture coordinate,
// and a closed ring of quads drawn from both sides. No hull points give an empty mesh.
void BuildBorderMesh(const CircleOutline::Hull& _Hull, float _BorderHeight, float _BorderUnderHeight,
                     MeshBuffers& _Mesh);

// A disc around the local origin: the centre, then n = floor(r · 2π / _PerimeterOffset) rim
// points at r + _BorderThickness, normals up, texture coordinate (x, z). Returns false (mesh
// untouched) when n < 3, or when a value is not finite or the radius beyond
// CircleOutline::c_MaxCoordinate: such a circle is not drawn or updated.
bool BuildDiscMesh(float _Radius, float _PerimeterOffset, float _BorderThickness, MeshBuffers& _Mesh);

// Where a disc or fog disc goes and what its material gets.
struct DiscLook
{
    glm::vec3 m_Position{0.f};  // disc: world position; fog: local position under its disc
    float m_Scale = 1.f;        // uniform
    glm::vec4 m_FillColor{0.f}; // "_FillColor"
    glm::vec4 m_Center{0.f};    // "_Center": the circle's centre, w = 0
    float m_Radius = 0.f;       // "_Radius"
    float m_Thickness = 0.f;    // "_Thickness"
};

DiscLook GetDiscLook(const glm::vec3& _Center, float _Radius, float _BorderThickness);
DiscLook GetFogLook(const glm::vec3& _Center, float _Radius, float _BorderThickness, float _FogOffset,
                    float _FogBorderThickness);
