// UIMesh: the triangles of the UI — textured, coloured vertices sampling the atlas, built on the CPU
// from quads (a transform places them in the world as they are added), with the clipping that fill
// amounts need. One mesh holds a whole frame, so the UI draws in very few calls.
#pragma once

#include "platform/ui/UIRect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine::UI
{

struct UIVertex
{
    glm::vec3 m_Position;
    glm::vec2 m_Uv;
    glm::u8vec4 m_Colour;
    glm::u8vec4 m_Params;  // x: 255 for a distance field, y: outline width, z: dilation
    glm::u8vec4 m_Outline; // outline colour
};
static_assert(sizeof(UIVertex) == 32);

// How a quad's texels become colour.
struct Paint
{
    glm::vec4 m_Colour{1.f};
    bool m_Distance = false; // the texels are a distance field, else plain coverage
    // Distance fields, in field units (0.5 is the whole reach outside the outline): how far the
    // face is pushed out (bold), and how wide the outline around it is.
    float m_Dilate = 0.f;
    float m_OutlineWidth = 0.f;
    glm::vec4 m_OutlineColour{0.f, 0.f, 0.f, 1.f};
};

enum class FillMethod
{
    None,
    Horizontal, // origin 0 left, 1 right
    Vertical,   // origin 0 bottom, 1 top
    Radial360   // origin 0 bottom, 1 right, 2 top, 3 left; sweeps clockwise unless told otherwise
};
const char* ToString(FillMethod _Method);

// The part of an image that shows: m_Amount of m_Bounds (the whole image) from the origin.
struct Fill
{
    FillMethod m_Method = FillMethod::None;
    float m_Amount = 1.f;
    int m_Origin = 0;
    bool m_Clockwise = true;
    Rect m_Bounds;
};

class UIMesh
{
public:
    void Clear();
    // Applied to the positions of everything added from now on.
    void SetTransform(const glm::mat4& _Transform) { m_Transform = _Transform; }

    // A rectangle showing an atlas area; _Uv is in atlas rows (m_Min is the texel corner at the
    // quad's top left). Clipped to the fill when one is given.
    void AddQuad(const Rect& _Position, const Rect& _Uv, const Paint& _Paint, const Fill* _Fill = nullptr);

    const std::vector<UIVertex>& GetVertices() const { return m_Vertices; }
    const std::vector<uint32_t>& GetIndices() const { return m_Indices; }
    size_t GetIndexCount() const { return m_Indices.size(); }

private:
    struct Corner
    {
        glm::vec2 m_Position;
        glm::vec2 m_Uv;
    };
    struct Polygon
    {
        Corner m_Corners[12];
        int m_Count = 0;
    };

    // Keeps the part where dot(_Normal, p - _Origin) >= 0.
    static void Clip(Polygon& _Polygon, const glm::vec2& _Normal, const glm::vec2& _Origin);
    void AddPolygon(const Polygon& _Polygon, const Paint& _Paint);
    void AddFilled(const Polygon& _Quad, const Paint& _Paint, const Fill& _Fill);

    std::vector<UIVertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    glm::mat4 m_Transform{1.f};
};

} // namespace Engine::UI
