// Atlas: the one single-channel texture every UI quad samples — glyphs of the fonts, icon glyphs
// and generated shapes, packed in shelves as they are first needed, plus a solid block for plain
// colours. Two kinds of content live in it: coverage (the value is the alpha) and distance fields
// (128 on the outline, more inside, 16 steps per pixel of the source; see c_DistanceScale). Pieces
// are never evicted; when the atlas is full a warning is logged once and new pieces are not drawn.
#pragma once

#include "platform/ui/UIRect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine::UI
{

class Atlas
{
public:
    static constexpr int c_Size = 1024;
    // Distance fields: the value on the outline, and the value steps per source pixel.
    static constexpr float c_OnEdge = 128.f;
    static constexpr float c_DistanceScale = 16.f;
    // How far (source pixels) a distance field reaches beyond the outline: 128 / 16.
    static constexpr int c_Spread = 8;

    static Atlas& Get();

    // A free place for a piece of _Size pixels (kept apart from its neighbours), or none.
    std::optional<glm::ivec2> Allocate(const glm::ivec2& _Size);
    // Copies rows of _Size pixels (_Stride bytes apart) to _At.
    void Write(const glm::ivec2& _At, const glm::ivec2& _Size, const uint8_t* _Pixels, int _Stride);
    // Texture coordinates of a pixel area (0..1, v grows with the row).
    static Rect ToUv(const glm::vec2& _At, const glm::vec2& _Size);
    // A point inside the solid block: full coverage, and deep inside as a distance field.
    glm::vec2 GetSolidUv() const { return m_SolidUv; }

    const std::vector<uint8_t>& GetPixels() const { return m_Pixels; }
    // Moves on with every write, so the GPU copy knows when to follow.
    uint64_t GetVersion() const { return m_Version; }

private:
    Atlas();

    std::vector<uint8_t> m_Pixels;
    uint64_t m_Version = 1;
    glm::ivec2 m_Shelf{0}; // top-left of the free space on the current shelf
    int m_ShelfHeight = 0;
    bool m_ReportedFull = false;
    glm::vec2 m_SolidUv{0.f};
};

} // namespace Engine::UI
