/*
 * Generates flat-shaded meshes for a fixed set of shapes. MakePrimitive checks the parameters and
 * picks a generator by kind. Round shapes describe a profile that Revolve sweeps around the
 * vertical axis, while the box and the extrusion produce faces directly; either way the faces end
 * up in a FlatBuilder, which fixes the winding, drops empty triangles and hands over the mesh. The
 * extrusion also relies on TriangulatePolygon for its caps, and that in turn on the small 2D tests
 * for area, side and crossing.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
constexpr float c_Pi = 3.14159265358979f;

struct Corner
{
    glm::vec3 m_Position;
    glm::vec2 m_Uv;
};

// Collects flat triangles: each gets its own vertices and its face normal, and is turned so that
// the normal points along the outward hint (so generators need not care about winding).
class FlatBuilder
{
public:
    explicit FlatBuilder(const glm::vec4& _Colour) : m_Colour(_Colour) {}

    // Every kept triangle passes through here. The cross product gives the normal, and its length
    // is twice the area, so one value serves both the degenerate test and the normalisation.
    void Triangle(Corner _A, Corner _B, Corner _C, const glm::vec3& _Outward)
    {
        glm::vec3 n = glm::cross(_B.m_Position - _A.m_Position, _C.m_Position - _A.m_Position);
        float len = glm::length(n);
        // Written as a negated comparison so that a NaN length is dropped too.
        if (!(len > 1e-10f))
            return; // degenerate (a pole of a sphere, a zero-size box)
        if (glm::dot(n, _Outward) < 0.f)
        {
            // Swapping two corners reverses the winding, and the normal is negated to match it.
            // Only the sign against the hint matters, so the hint need not be unit length.
            std::swap(_B, _C);
            n = -n;
        }
        n /= len;
        for (const Corner& c : {_A, _B, _C})
        {
            m_Indices.push_back(uint32_t(m_Positions.size()));
            m_Positions.push_back(c.m_Position);
            m_Normals.push_back(n);
            m_Uvs.push_back(c.m_Uv);
        }
    }

    // Corners in order around the quad.
    void Quad(const Corner& _A, const Corner& _B, const Corner& _C, const Corner& _D,
              const glm::vec3& _Outward)
    {
        // The halves are tested separately, so a quad with one collapsed edge, as at a sphere's
        // pole, still yields its one real triangle.
        Triangle(_A, _B, _C, _Outward);
        Triangle(_A, _C, _D, _Outward);
    }

    // Moves the collected arrays out, so a builder is good for one mesh. The colours come first
    // because they need the position count before the positions are moved away.
    Mesh Finish(std::string _Name)
    {
        Mesh mesh;
        mesh.SetName(std::move(_Name));
        mesh.SetColours(std::vector<glm::vec4>(m_Positions.size(), m_Colour));
        mesh.SetPositions(std::move(m_Positions));
        mesh.SetNormals(std::move(m_Normals));
        mesh.SetUvs(std::move(m_Uvs));
        mesh.SetIndices(std::move(m_Indices));
        return mesh;
    }

private:
    glm::vec4 m_Colour;
    std::vector<glm::vec3> m_Positions;
    std::vector<glm::vec3> m_Normals;
    std::vector<glm::vec2> m_Uvs;
    std::vector<uint32_t> m_Indices;
};

// A profile point: r is a fraction of the horizontal radii, y is a height.
struct ProfilePoint
{
    float r;
    float y;
};

// Turns a profile about the vertical axis. The profile runs from top to bottom (or, for a closed
// loop, down its outer side), so the outward side of each step is to its right in the (r, y) plane.
Mesh Revolve(const std::vector<ProfilePoint>& _Profile, const glm::vec3& _Size, int _Segments,
             const glm::vec4& _Colour, std::string _Name)
{
    const float rx = _Size.x * 0.5f, rz = _Size.z * 0.5f;
    FlatBuilder builder(_Colour);
    auto corner = [&](size_t _P, int _S)
    {
        // _S runs up to _Segments inclusive: the last column lies on the first one but has u = 1,
        // so the texture does not run backwards across the closing quad.
        float angle = 2.f * c_Pi * float(_S) / float(_Segments);
        // Snap the axis exactly, so triangles meeting at a pole are dropped as degenerate.
        const float r = std::abs(_Profile[_P].r) < 1e-5f ? 0.f : _Profile[_P].r;
        // v falls by equal steps per profile point, not by distance: the cylinder's four points
        // get 1, 2/3, 1/3 and 0. The division needs a profile of at least two points.
        return Corner{{rx * r * std::cos(angle), _Profile[_P].y, rz * r * std::sin(angle)},
                      {float(_S) / float(_Segments), 1.f - float(_P) / float(_Profile.size() - 1)}};
    };
    for (size_t p = 0; p + 1 < _Profile.size(); ++p)
    {
        float dr = _Profile[p + 1].r - _Profile[p].r, dy = _Profile[p + 1].y - _Profile[p].y;
        for (int s = 0; s < _Segments; ++s)
        {
            float mid = 2.f * c_Pi * (float(s) + 0.5f) / float(_Segments);
            // The step (dr, dy) turned by a quarter gives (-dy, dr), swung to the middle of the
            // segment. A wall step straight down has dr = 0 and dy < 0, so the hint points away
            // from the axis; a step outwards at constant height points up. Reversing a profile
            // would turn its faces inside out.
            glm::vec3 outward(-dy * std::cos(mid), dr, -dy * std::sin(mid));
            builder.Quad(corner(p, s), corner(p, s + 1), corner(p + 1, s + 1), corner(p + 1, s), outward);
        }
    }
    return builder.Finish(std::move(_Name));
}

// Fewer than three segments cannot enclose an area.
int ClampSegments(int _Segments)
{
    return std::clamp(_Segments, 3, 256);
}
int ClampRings(int _Rings)
{
    return std::clamp(_Rings, 2, 128);
}
// The upper limit keeps some width between hole and rim. NaN and infinity are caught first, since
// clamping would let a NaN through.
float ClampInner(float _Inner)
{
    return std::isfinite(_Inner) ? std::clamp(_Inner, 0.f, 0.99f) : 0.5f;
}

// The shoelace sum: positive for counter-clockwise points and negative for clockwise ones. The
// unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0, which halves to 1.
float SignedArea(const std::vector<glm::vec2>& _Polygon)
{
    float area = 0.f;
    for (size_t i = 0, n = _Polygon.size(); i < n; ++i)
    {
        const glm::vec2& a = _Polygon[i];
        const glm::vec2& b = _Polygon[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Twice the signed area of the triangle: positive when _C lies to the left of the line from _A to
// _B, zero when the three are in line.
float Cross(const glm::vec2& _A, const glm::vec2& _B, const glm::vec2& _C)
{
    return (_B.x - _A.x) * (_C.y - _A.y) - (_B.y - _A.y) * (_C.x - _A.x);
}

// True only for a proper crossing, where each segment has its ends strictly on opposite sides of
// the other. Touching or collinear segments do not count.
bool SegmentsCross(const glm::vec2& _A, const glm::vec2& _B, const glm::vec2& _C, const glm::vec2& _D)
{
    float d1 = Cross(_C, _D, _A), d2 = Cross(_C, _D, _B), d3 = Cross(_A, _B, _C), d4 = Cross(_A, _B, _D);
    return ((d1 > 0.f) != (d2 > 0.f)) && ((d3 > 0.f) != (d4 > 0.f)) && d1 != 0.f && d2 != 0.f && d3 != 0.f &&
           d4 != 0.f;
}

// Compares each pair of edges that are not neighbours, so the cost grows with the square of the
// point count. An outline that merely touches itself passes.
bool IsSimple(const std::vector<glm::vec2>& _Polygon)
{
    const size_t n = _Polygon.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j)
        {
            if (i == 0 && j == n - 1)
                continue; // neighbours through the closing edge
            if (SegmentsCross(_Polygon[i], _Polygon[(i + 1) % n], _Polygon[j], _Polygon[(j + 1) % n]))
                return false;
        }
    return true;
}

// Needs a counter-clockwise triangle; points on its border count as inside.
bool InTriangle(const glm::vec2& _P, const glm::vec2& _A, const glm::vec2& _B, const glm::vec2& _C)
{
    return Cross(_A, _B, _P) >= 0.f && Cross(_B, _C, _P) >= 0.f && Cross(_C, _A, _P) >= 0.f;
}

bool IsFinite(const glm::vec3& _V)
{
    return std::isfinite(_V.x) && std::isfinite(_V.y) && std::isfinite(_V.z);
}
} // namespace

bool TriangulatePolygon(const std::vector<glm::vec2>& _Polygon, std::vector<uint32_t>& _Triangles)
{
    _Triangles.clear();
    const size_t n = _Polygon.size();
    if (n < 3 || !IsSimple(_Polygon))
        return false;
    float area = SignedArea(_Polygon);
    // The negated form also rejects a NaN area.
    if (!(std::abs(area) > 1e-8f))
        return false;
    // Ear clipping over a counter-clockwise ring of indices.
    std::vector<uint32_t> ring(n);
    // A clockwise outline is walked backwards, so four points give the ring 3, 2, 1, 0. The
    // entries still index the caller's polygon, which is never reordered.
    for (size_t i = 0; i < n; ++i)
        ring[i] = uint32_t(area > 0.f ? i : n - 1 - i);
    // Each pass cuts off one corner and the last three form the final triangle, so n points give n
    // - 2 triangles.
    while (ring.size() > 3)
    {
        bool clipped = false;
        for (size_t i = 0; i < ring.size() && !clipped; ++i)
        {
            size_t prev = (i + ring.size() - 1) % ring.size(), next = (i + 1) % ring.size();
            const glm::vec2 &a = _Polygon[ring[prev]], &b = _Polygon[ring[i]], &c = _Polygon[ring[next]];
            if (Cross(a, b, c) <= 0.f)
                continue; // reflex or flat corner
            bool empty = true;
            // A corner is an ear only if no other ring point lies in its triangle. Points that
            // coincide with one of its corners do not block it, as an outline that touches itself
            // may repeat a position.
            for (size_t k = 0; k < ring.size() && empty; ++k)
                if (k != prev && k != i && k != next && InTriangle(_Polygon[ring[k]], a, b, c))
                    empty = _Polygon[ring[k]] == a || _Polygon[ring[k]] == b || _Polygon[ring[k]] == c;
            if (!empty)
                continue;
            _Triangles.insert(_Triangles.end(), {ring[prev], ring[i], ring[next]});
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            clipped = true;
        }
        // With no ear found the ring cannot shrink and the loop would never end. The partial
        // result is cleared so that a failure leaves no triangles behind.
        if (!clipped)
        {
            _Triangles.clear();
            return false;
        }
    }
    _Triangles.insert(_Triangles.end(), {ring[0], ring[1], ring[2]});
    return true;
}

Mesh MakeBox(const glm::vec3& _Size, const glm::vec4& _Colour)
{
    FlatBuilder builder(_Colour);
    const glm::vec3 h = _Size * 0.5f;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.f, -1.f})
        {
            // u and v are the other two axes in cyclic order, and multiplying by h picks out one
            // half-extent each. For size (2, 4, 6) the top face has its centre at (0, 2, 0), du =
            // (0, 0, 3) and dv = (1, 0, 0). The negative sides come out wound the other way, which
            // the builder corrects.
            glm::vec3 n = axes[axis] * side, u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            glm::vec3 c = n * h, du = u * h, dv = v * h;
            builder.Quad({c - du - dv, {0, 0}}, {c + du - dv, {1, 0}}, {c + du + dv, {1, 1}},
                         {c - du + dv, {0, 1}}, n);
        }
    return builder.Finish("box");
}

Mesh MakeCylinder(const glm::vec3& _Size, int _Segments, const glm::vec4& _Colour)
{
    float h = _Size.y * 0.5f;
    // Three steps: the top cap outwards, the wall down and the bottom cap back to the axis.
    return Revolve({{0, h}, {1, h}, {1, -h}, {0, -h}}, _Size, ClampSegments(_Segments), _Colour, "cylinder");
}

Mesh MakeCone(const glm::vec3& _Size, int _Segments, const glm::vec4& _Colour)
{
    float h = _Size.y * 0.5f;
    return Revolve({{0, h}, {1, -h}, {0, -h}}, _Size, ClampSegments(_Segments), _Colour, "cone");
}

Mesh MakeSphere(const glm::vec3& _Size, int _Segments, int _Rings, const glm::vec4& _Colour)
{
    const int rings = ClampRings(_Rings);
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k)
    {
        // Goes from pole to pole. The sine of the rounded pi is not exactly zero, so the lower
        // pole depends on the snapping in Revolve.
        float phi = c_Pi * float(k) / float(rings);
        profile.push_back({std::sin(phi), _Size.y * 0.5f * std::cos(phi)});
    }
    return Revolve(profile, _Size, ClampSegments(_Segments), _Colour, "sphere");
}

Mesh MakeTorus(const glm::vec3& _Size, float _Inner, int _Segments, int _Sides, const glm::vec4& _Colour)
{
    const float inner = ClampInner(_Inner);
    // Chosen so that centre + tube is 1 and centre - tube is the hole: an inner of 0.5 gives 0.75
    // and 0.25.
    const float centre = (1.f + inner) * 0.5f, tube = (1.f - inner) * 0.5f;
    // The tube takes the segment limits because its cross-section is a closed loop and needs at
    // least three sides.
    const int sides = ClampSegments(_Sides);
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= sides; ++k)
    {
        // Starts on the outer side and goes down first.
        float a = 2.f * c_Pi * float(k) / float(sides);
        profile.push_back({centre + tube * std::cos(a), -_Size.y * 0.5f * std::sin(a)});
    }
    return Revolve(profile, _Size, ClampSegments(_Segments), _Colour, "torus");
}

Mesh MakeCapsule(const glm::vec3& _Size, int _Segments, int _Rings, const glm::vec4& _Colour)
{
    // Each end gets half the bands, rounded down: 5 rings give 2 per end.
    const int half = std::max(1, ClampRings(_Rings) / 2);
    // The cap height is the mean of the two horizontal radii, limited to half the height so the
    // ends cannot overlap. Size (1, 3, 1) gives a cap of 0.5 and top = 1; size (2, 1, 2) gives 0.5
    // and top = 0, with no straight wall left.
    const float cap = std::min((_Size.x + _Size.z) * 0.25f, _Size.y * 0.5f);
    const float top = _Size.y * 0.5f - cap;
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= half; ++k)
    {
        float phi = 0.5f * c_Pi * float(k) / float(half);
        profile.push_back({std::sin(phi), top + cap * std::cos(phi)});
    }
    // Starts at the equator again on purpose: the step from the upper cap's last point to this
    // first one is the straight wall.
    for (int k = 0; k <= half; ++k)
    {
        float phi = 0.5f * c_Pi * (1.f + float(k) / float(half));
        profile.push_back({std::sin(phi), -top + cap * std::cos(phi)});
    }
    return Revolve(profile, _Size, ClampSegments(_Segments), _Colour, "capsule");
}

Mesh MakeDisc(const glm::vec3& _Size, int _Segments, const glm::vec4& _Colour)
{
    // A single step outwards makes only the upward face; there is no underside.
    return Revolve({{0, 0}, {1, 0}}, _Size, ClampSegments(_Segments), _Colour, "disc");
}

Mesh MakeRing(const glm::vec3& _Size, float _Inner, int _Segments, const glm::vec4& _Colour)
{
    return Revolve({{ClampInner(_Inner), 0}, {1, 0}}, _Size, ClampSegments(_Segments), _Colour, "ring");
}

std::optional<Mesh> MakeExtrusion(const std::vector<glm::vec2>& _Outline, float _Height,
                                  const glm::vec4& _Colour)
{
    std::vector<uint32_t> caps;
    for (const glm::vec2& p : _Outline)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return std::nullopt;
    if (!TriangulatePolygon(_Outline, caps))
        return std::nullopt;
    const float h = _Height * 0.5f;
    // The cap triangles are already put in a fixed winding, but the walls below follow the
    // caller's order and need to know it.
    const bool ccw = SignedArea(_Outline) > 0.f;
    FlatBuilder builder(_Colour);
    auto at = [&](uint32_t _I, float _Y) {
        // The outline point itself serves as the texture coordinate, so the texture scales with
        // the outline and does not vary with height on the walls.
        return Corner{{_Outline[_I].x, _Y, _Outline[_I].y}, _Outline[_I]};
    };
    for (size_t t = 0; t < caps.size(); t += 3)
    {
        // Both caps reuse the same triangles, and the opposite hints make the builder flip
        // whichever one faces inwards.
        builder.Triangle(at(caps[t], h), at(caps[t + 1], h), at(caps[t + 2], h), {0, 1, 0});
        builder.Triangle(at(caps[t], -h), at(caps[t + 1], -h), at(caps[t + 2], -h), {0, -1, 0});
    }
    const uint32_t n = uint32_t(_Outline.size());
    for (uint32_t i = 0; i < n; ++i)
    {
        uint32_t j = (i + 1) % n;
        glm::vec2 d = _Outline[j] - _Outline[i];
        // Turns the edge towards the outside, which is to its right when counter-clockwise. The
        // edge (0,0) to (1,0) of the unit square gives (0, 0, -1), away from the square at
        // positive z.
        glm::vec3 outward = ccw ? glm::vec3(d.y, 0, -d.x) : glm::vec3(-d.y, 0, d.x);
        builder.Quad(at(i, h), at(j, h), at(j, -h), at(i, -h), outward);
    }
    return builder.Finish("extrusion");
}

const std::vector<std::string>& GetPrimitiveKinds()
{
    // A new kind needs an entry here and a branch in MakePrimitive; this list supplies only the
    // names, also for the error text.
    static const std::vector<std::string> kinds{"box",     "cylinder", "cone", "sphere",   "torus",
                                                "capsule", "disc",     "ring", "extrusion"};
    return kinds;
}

std::optional<Mesh> MakePrimitive(std::string_view _Kind, const PrimitiveParams& _Params, std::string* _Error)
{
    // The reason is written only on failure, so _Error may be null and keeps its old content on
    // success.
    auto fail = [&](std::string _Why) -> std::optional<Mesh>
    {
        if (_Error)
            *_Error = std::move(_Why);
        return std::nullopt;
    };
    const PrimitiveParams& p = _Params;
    // Zero is accepted: a box of height 0 loses its sides as degenerate and keeps its top and
    // bottom.
    if (!IsFinite(p.m_Size) || p.m_Size.x < 0.f || p.m_Size.y < 0.f || p.m_Size.z < 0.f)
        return fail("size must be three finite numbers, none negative");
    if (!std::isfinite(p.m_Colour.r) || !std::isfinite(p.m_Colour.g) || !std::isfinite(p.m_Colour.b) ||
        !std::isfinite(p.m_Colour.a))
        return fail("colour must be four finite numbers");
    // Refuses what ClampInner would silently adjust, and the negated range also catches NaN. Other
    // kinds ignore m_Inner, so a bad value there is no error.
    if ((_Kind == "ring" || _Kind == "torus") && !(p.m_Inner >= 0.f && p.m_Inner < 1.f))
        return fail("inner must be in [0, 1)");

    if (_Kind == "box")
        return MakeBox(p.m_Size, p.m_Colour);
    if (_Kind == "cylinder")
        return MakeCylinder(p.m_Size, p.m_Segments, p.m_Colour);
    if (_Kind == "cone")
        return MakeCone(p.m_Size, p.m_Segments, p.m_Colour);
    if (_Kind == "sphere")
        return MakeSphere(p.m_Size, p.m_Segments, p.m_Rings, p.m_Colour);
    // For a torus m_Rings becomes the number of sides of the tube.
    if (_Kind == "torus")
        return MakeTorus(p.m_Size, p.m_Inner, p.m_Segments, p.m_Rings, p.m_Colour);
    if (_Kind == "capsule")
        return MakeCapsule(p.m_Size, p.m_Segments, p.m_Rings, p.m_Colour);
    if (_Kind == "disc")
        return MakeDisc(p.m_Size, p.m_Segments, p.m_Colour);
    if (_Kind == "ring")
        return MakeRing(p.m_Size, p.m_Inner, p.m_Segments, p.m_Colour);
    if (_Kind == "extrusion")
    {
        std::optional<Mesh> mesh = MakeExtrusion(p.m_Outline, p.m_Size.y, p.m_Colour);
        if (!mesh)
            return fail("outline must be a simple polygon of at least 3 finite points with an area");
        return mesh;
    }
    std::string known;
    for (const std::string& kind : GetPrimitiveKinds())
        known += (known.empty() ? "" : ", ") + kind;
    return fail("unknown primitive '" + std::string(_Kind) + "' (known: " + known + ")");
}

} // namespace Engine
