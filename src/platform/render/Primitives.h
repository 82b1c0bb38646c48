// Procedural low-poly primitives that models are built from: flat-shaded (every triangle has its own
// three vertices and its face normal), one vertex colour, centred on the origin. Content names a
// primitive by kind ("box", "cylinder", ...) with the parameters below; everything here is plain
// CPU work, usable without a GL context.
#pragma once

#include "platform/render/Mesh.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

struct PrimitiveParams
{
    // The box the shape fills, centred on the origin. Round shapes take their radii from x and z
    // and their height from y; "disc" and "ring" are flat at y = 0, facing up; "extrusion" takes
    // only its height from y.
    glm::vec3 m_Size{1.f};
    int m_Segments = 16; // around the vertical axis (3 … 256)
    int m_Rings = 8; // sphere and capsule bands from pole to pole, torus steps around the tube (2 … 128, a
                     // tube takes at least 3)
    float m_Inner = 0.5f; // "ring" and "torus": radius of the hole ÷ outer radius, in [0, 1)
    glm::vec4 m_Colour{1.f};
    std::vector<glm::vec2> m_Outline; // "extrusion": a simple polygon of (x, z) points, any winding
};

Mesh MakeBox(const glm::vec3& _Size, const glm::vec4& _Colour);
Mesh MakeCylinder(const glm::vec3& _Size, int _Segments, const glm::vec4& _Colour);
// Base at the bottom, apex at the top.
Mesh MakeCone(const glm::vec3& _Size, int _Segments, const glm::vec4& _Colour);
Mesh MakeSphere(const glm::vec3& _Size, int _Segments, int _Rings, const glm::vec4& _Colour);
// A horizontal ring tube; the tube's height is _Size.y.
Mesh MakeTorus(const glm::vec3& _Size, float _Inner, int _Segments, int _Sides, const glm::vec4& _Colour);
// A vertical cylinder with rounded ends (the ends are as tall as the radius allows).
Mesh MakeCapsule(const glm::vec3& _Size, int _Segments, int _Rings, const glm::vec4& _Colour);
Mesh MakeDisc(const glm::vec3& _Size, int _Segments, const glm::vec4& _Colour);
Mesh MakeRing(const glm::vec3& _Size, float _Inner, int _Segments, const glm::vec4& _Colour);
// A prism over a simple polygon; nullopt when the outline is not one (too few points, no area,
// crossing edges).
std::optional<Mesh> MakeExtrusion(const std::vector<glm::vec2>& _Outline, float _Height,
                                  const glm::vec4& _Colour);

// The primitive of a content kind: "box", "cylinder", "cone", "sphere", "torus", "capsule", "disc",
// "ring", "extrusion". Unknown kinds and bad parameters give nullopt with the reason in _Error;
// segment and ring counts outside their range are clamped.
std::optional<Mesh> MakePrimitive(std::string_view _Kind, const PrimitiveParams& _Params,
                                  std::string* _Error);
const std::vector<std::string>& GetPrimitiveKinds();

// Splits a simple polygon into triangles (indices into _Polygon, counter-clockwise in (x, y)).
// False when the polygon is not simple or has no area.
bool TriangulatePolygon(const std::vector<glm::vec2>& _Polygon, std::vector<uint32_t>& _Triangles);

} // namespace Engine
