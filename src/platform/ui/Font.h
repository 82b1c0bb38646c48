// Font: a TrueType font read with stb_truetype — metrics for layout, and glyphs rendered on first
// use as distance fields into the UI atlas (one raster size serves every size on screen, and gives
// outlines and bold for free). Two fonts come with the game, copied from Debian's font packages into
// the build's content-generated/fonts folder (cmake/Fonts.cmake), else read from /usr/share/fonts:
//   "Text"   DejaVu Sans Bold (fonts-dejavu-core)
//   "Icons"  Fork Awesome (fonts-fork-awesome): pictograms at private-use code points (gear f013)
// A font that cannot be found or read is logged once; its glyphs then have no ink and no width.
// All metrics are in em units (multiply by the font size), y up from the baseline.
#pragma once

#include "platform/ui/UIRect.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace Engine::UI
{

struct GlyphMetrics
{
    float m_Advance = 0.f;
    Rect m_Box; // the ink, relative to the pen on the baseline
};

// A glyph's picture in the atlas: m_Quad relative to the pen (em units, y up), m_Uv in atlas rows
// (m_Min is the texel corner at the quad's top left). Invalid for glyphs without ink (space).
struct GlyphImage
{
    bool m_Valid = false;
    Rect m_Quad;
    Rect m_Uv;
};

class Font
{
public:
    // The em size glyphs are rendered at in the atlas.
    static constexpr float c_RasterSize = 48.f;

    // "Text" or "Icons"; null when the font cannot be read (logged once).
    static Font* Get(std::string_view _Name);
    // Where a font file of the game is read from: the generated folder first, then the system's.
    static std::filesystem::path FindFile(const std::string& _FileName, const std::string& _SystemFolder);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& GetName() const { return m_Name; }
    bool HasGlyph(uint32_t _Codepoint);
    const GlyphMetrics& GetMetrics(uint32_t _Codepoint);
    // Extra advance between two glyphs (negative pulls them together).
    float GetKerning(uint32_t _Left, uint32_t _Right);
    const GlyphImage& GetImage(uint32_t _Codepoint);

    float GetAscent() const { return m_Ascent; }
    float GetDescent() const { return m_Descent; } // negative: below the baseline
    float GetLineGap() const { return m_LineGap; }

private:
    struct Glyph
    {
        int m_Index = 0;
        GlyphMetrics m_Metrics;
        GlyphImage m_Image;
        bool m_Rendered = false;
    };

    Font(std::string _Name, std::vector<uint8_t> _Data);
    static std::unique_ptr<Font> Load(const std::string& _Name, const std::filesystem::path& _Path);
    Glyph& Find(uint32_t _Codepoint);

    std::string m_Name;
    std::vector<uint8_t> m_Data;
    std::unique_ptr<stbtt_fontinfo> m_Info;
    float m_EmScale = 0.f; // em units per font unit
    float m_Ascent = 0.8f;
    float m_Descent = -0.2f;
    float m_LineGap = 0.f;
    std::unordered_map<uint32_t, Glyph> m_Glyphs;
};

} // namespace Engine::UI
