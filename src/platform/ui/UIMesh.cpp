#include "platform/ui/UIMesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Engine::UI
{

namespace
{
glm::u8vec4 ToBytes(const glm::vec4& _V)
{
    const glm::vec4 c = glm::clamp(_V, 0.f, 1.f) * 255.f + 0.5f;
    return glm::u8vec4(uint8_t(c.x), uint8_t(c.y), uint8_t(c.z), uint8_t(c.w));
}

uint8_t ToByte(float _V)
{
    return uint8_t(std::clamp(_V, 0.f, 1.f) * 255.f + 0.5f);
}
} // namespace

const char* ToString(FillMethod _Method)
{
    switch (_Method)
    {
    case FillMethod::None:
        return "None";
    case FillMethod::Horizontal:
        return "Horizontal";
    case FillMethod::Vertical:
        return "Vertical";
    case FillMethod::Radial360:
        return "Radial360";
    }
    return "?";
}

void UIMesh::Clear()
{
    m_Vertices.clear();
    m_Indices.clear();
    m_Transform = glm::mat4(1.f);
}

void UIMesh::AddQuad(const Rect& _Position, const Rect& _Uv, const Paint& _Paint, const Fill* _Fill)
{
    Polygon quad;
    quad.m_Count = 4;
    quad.m_Corners[0] = {_Position.m_Min, {_Uv.m_Min.x, _Uv.m_Max.y}};
    quad.m_Corners[1] = {{_Position.m_Min.x, _Position.m_Max.y}, _Uv.m_Min};
    quad.m_Corners[2] = {_Position.m_Max, {_Uv.m_Max.x, _Uv.m_Min.y}};
    quad.m_Corners[3] = {{_Position.m_Max.x, _Position.m_Min.y}, _Uv.m_Max};
    if (_Fill && _Fill->m_Method != FillMethod::None && !(_Fill->m_Amount >= 1.f))
        AddFilled(quad, _Paint, *_Fill);
    else
        AddPolygon(quad, _Paint);
}

void UIMesh::AddFilled(const Polygon& _Quad, const Paint& _Paint, const Fill& _Fill)
{
    const float amount = std::isfinite(_Fill.m_Amount) ? _Fill.m_Amount : 0.f;
    if (amount <= 0.f)
        return;
    const Rect& b = _Fill.m_Bounds;
    const glm::vec2 size = b.GetSize();
    Polygon p = _Quad;
    switch (_Fill.m_Method)
    {
    case FillMethod::Horizontal:
        if (_Fill.m_Origin == 1)
            Clip(p, {1.f, 0.f}, {b.m_Max.x - size.x * amount, 0.f});
        else
            Clip(p, {-1.f, 0.f}, {b.m_Min.x + size.x * amount, 0.f});
        AddPolygon(p, _Paint);
        return;
    case FillMethod::Vertical:
        if (_Fill.m_Origin == 1)
            Clip(p, {0.f, 1.f}, {0.f, b.m_Max.y - size.y * amount});
        else
            Clip(p, {0.f, -1.f}, {0.f, b.m_Min.y + size.y * amount});
        AddPolygon(p, _Paint);
        return;
    case FillMethod::Radial360:
    {
        // The swept wedge, cut into convex pieces of at most a quarter turn; each piece is the
        // intersection of two half-planes through the centre.
        constexpr float c_StartDegrees[] = {-90.f, 0.f, 90.f, 180.f};
        const float start = glm::radians(c_StartDegrees[std::clamp(_Fill.m_Origin, 0, 3)]);
        const float sweep = glm::two_pi<float>() * amount;
        const float direction = _Fill.m_Clockwise ? -1.f : 1.f;
        const int pieces = std::max(1, int(std::ceil(sweep / glm::half_pi<float>() - 1e-4f)));
        const float step = sweep / float(pieces);
        const glm::vec2 centre = b.GetCentre();
        for (int i = 0; i < pieces; ++i)
        {
            const float a = start + direction * step * float(i);
            const float c = start + direction * step * float(i + 1);
            const float low = std::min(a, c), high = std::max(a, c);
            Polygon piece = _Quad;
            Clip(piece, {-std::sin(low), std::cos(low)}, centre);
            Clip(piece, {std::sin(high), -std::cos(high)}, centre);
            AddPolygon(piece, _Paint);
        }
        return;
    }
    case FillMethod::None:
        AddPolygon(p, _Paint);
        return;
    }
}

void UIMesh::Clip(Polygon& _Polygon, const glm::vec2& _Normal, const glm::vec2& _Origin)
{
    Polygon out;
    for (int i = 0; i < _Polygon.m_Count; ++i)
    {
        const Corner& a = _Polygon.m_Corners[i];
        const Corner& b = _Polygon.m_Corners[(i + 1) % _Polygon.m_Count];
        const float da = glm::dot(_Normal, a.m_Position - _Origin);
        const float db = glm::dot(_Normal, b.m_Position - _Origin);
        if (da >= 0.f)
            out.m_Corners[out.m_Count++] = a;
        if ((da >= 0.f) != (db >= 0.f))
        {
            const float t = da / (da - db);
            out.m_Corners[out.m_Count++] = {glm::mix(a.m_Position, b.m_Position, t),
                                            glm::mix(a.m_Uv, b.m_Uv, t)};
        }
    }
    _Polygon = out;
}

void UIMesh::AddPolygon(const Polygon& _Polygon, const Paint& _Paint)
{
    if (_Polygon.m_Count < 3)
        return;
    const glm::u8vec4 colour = ToBytes(_Paint.m_Colour);
    const glm::u8vec4 params(_Paint.m_Distance ? 255 : 0, ToByte(_Paint.m_OutlineWidth),
                             ToByte(_Paint.m_Dilate), 0);
    // Without an outline its colour is the face's, so the edge does not blend towards another colour.
    const glm::u8vec4 outline = _Paint.m_OutlineWidth > 0.f ? ToBytes(_Paint.m_OutlineColour) : colour;
    const uint32_t first = uint32_t(m_Vertices.size());
    for (int i = 0; i < _Polygon.m_Count; ++i)
    {
        const Corner& c = _Polygon.m_Corners[i];
        const glm::vec3 position(m_Transform * glm::vec4(c.m_Position, 0.f, 1.f));
        m_Vertices.push_back({position, c.m_Uv, colour, params, outline});
    }
    for (int i = 1; i + 1 < _Polygon.m_Count; ++i)
    {
        m_Indices.push_back(first);
        m_Indices.push_back(first + uint32_t(i));
        m_Indices.push_back(first + uint32_t(i + 1));
    }
}

} // namespace Engine::UI
