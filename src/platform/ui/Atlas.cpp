/*
 * Packs single-channel pieces into one bitmap in memory, left to right on shelves that follow each
 * other down the rows. A caller takes a place from Allocate, fills it with Write and gets its
 * texture coordinates from ToUv; the constructor does the same for the solid block.
 */
#include "platform/ui/Atlas.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstring>

namespace Engine::UI
{

namespace
{
// Empty pixels kept around each piece, so linear filtering never reads a neighbour.
constexpr int c_Gutter = 1;
constexpr int c_SolidSize = 4;
} // namespace

Atlas& Atlas::Get()
{
    static Atlas atlas;
    return atlas;
}

Atlas::Atlas() : m_Pixels(size_t(c_Size) * c_Size, 0)
{
    std::optional<glm::ivec2> solid = Allocate({c_SolidSize, c_SolidSize});
    std::vector<uint8_t> full(c_SolidSize * c_SolidSize, 255);
    Write(*solid, {c_SolidSize, c_SolidSize}, full.data(), c_SolidSize);
    // The block lands at (1, 1), so its centre is (3, 3) / 1024, two pixels from each edge, where
    // linear filtering reads only full values.
    m_SolidUv = (glm::vec2(*solid) + glm::vec2(c_SolidSize * 0.5f)) / float(c_Size);
}

std::optional<glm::ivec2> Atlas::Allocate(const glm::ivec2& _Size)
{
    const glm::ivec2 padded = _Size + glm::ivec2(2 * c_Gutter);
    if (padded.x > c_Size || _Size.x <= 0 || _Size.y <= 0)
        return std::nullopt;
    // The next shelf starts below the tallest piece of this one.
    if (m_Shelf.x + padded.x > c_Size)
    {
        m_Shelf = {0, m_Shelf.y + m_ShelfHeight};
        m_ShelfHeight = 0;
    }
    if (m_Shelf.y + padded.y > c_Size)
    {
        if (!m_ReportedFull)
            Log::Warning("[UI] the glyph atlas is full; new glyphs and shapes are not drawn");
        m_ReportedFull = true;
        return std::nullopt;
    }
    glm::ivec2 at = m_Shelf + glm::ivec2(c_Gutter);
    m_Shelf.x += padded.x;
    m_ShelfHeight = std::max(m_ShelfHeight, padded.y);
    return at;
}

// Does no bounds check: _At must come from Allocate for a piece at least this large.
void Atlas::Write(const glm::ivec2& _At, const glm::ivec2& _Size, const uint8_t* _Pixels, int _Stride)
{
    for (int y = 0; y < _Size.y; ++y)
        std::memcpy(&m_Pixels[size_t(_At.y + y) * c_Size + size_t(_At.x)],
                    _Pixels + size_t(y) * size_t(_Stride), size_t(_Size.x));
    ++m_Version;
}

Rect Atlas::ToUv(const glm::vec2& _At, const glm::vec2& _Size)
{
    return {_At / float(c_Size), (_At + _Size) / float(c_Size)};
}

} // namespace Engine::UI
