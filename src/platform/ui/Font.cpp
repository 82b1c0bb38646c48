/*
 * Finds, loads and caches the UI's fonts, and turns code points into metrics and atlas pictures.
 * Get looks a name up in a process-wide map and on a miss goes through FindFile and Load, keeping
 * the result, null included, so a failure is reported once. Metrics, kerning and images then pass
 * through Find, which fills a per-font glyph cache on first use; rendering waits until GetImage is
 * called, so measuring text costs no atlas room. Font units become em units through m_EmScale,
 * which Load must set before a glyph is looked up.
 */
#include "platform/ui/Font.h"

#include "platform/core/Log.h"
#include "platform/ui/Atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace Engine::UI
{

namespace
{
// Ties the name passed to Get to a file and to the folder searched when the generated one lacks
// it.
struct FontFile
{
    const char* m_Name;
    const char* m_File;
    const char* m_SystemFolder;
};

// Get's error message lists these names by hand, so a font added here belongs there too.
constexpr FontFile c_Files[] = {
    {"Text", "DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu"},
    {"Icons", "forkawesome-webfont.ttf", "/usr/share/fonts/truetype/fork-awesome"},
};

// Loaded fonts by name; a null entry remembers a font that could not be read.
std::map<std::string, std::unique_ptr<Font>, std::less<>>& Fonts()
{
    // The transparent std::less<> lets Get search with a string_view without building a string.
    static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    return fonts;
}
} // namespace

std::filesystem::path Font::FindFile(const std::string& _FileName, const std::string& _SystemFolder)
{
#ifdef AIRLANDS_GENERATED_DIR
    std::filesystem::path generated = std::filesystem::path(AIRLANDS_GENERATED_DIR) / "fonts" / _FileName;
    if (std::filesystem::exists(generated))
        return generated;
#endif
    // Returned without checking that it exists; Load reports a file that cannot be read.
    return std::filesystem::path(_SystemFolder) / _FileName;
}

Font* Font::Get(std::string_view _Name)
{
    auto& fonts = Fonts();
    if (auto it = fonts.find(_Name); it != fonts.end())
        return it->second.get();
    std::unique_ptr<Font> font;
    const FontFile* file = std::find_if(std::begin(c_Files), std::end(c_Files),
                                        [&](const FontFile& _F) { return _Name == _F.m_Name; });
    if (file == std::end(c_Files))
        Log::Error("[UI] there is no font named \"" + std::string(_Name) + "\" (Text, Icons)");
    else
        font = Load(file->m_Name, FindFile(file->m_File, file->m_SystemFolder));
    // Taken before the move below empties the local pointer. The Font stays at this address
    // because the map owns it through a unique_ptr and drops no entry.
    Font* raw = font.get();
    fonts.emplace(std::string(_Name), std::move(font));
    return raw;
}

std::unique_ptr<Font> Font::Load(const std::string& _Name, const std::filesystem::path& _Path)
{
    std::ifstream in(_Path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
        data.clear();
    if (data.empty())
    {
        Log::Error("[UI] font " + _Name + ": cannot read " + _Path.string() +
                   " (is the Debian font package installed?); its text is not drawn");
        return nullptr;
    }
    // The bytes move into the Font before stb_truetype sees them, since stbtt_fontinfo keeps
    // pointing into that buffer: m_Data must not change afterwards.
    std::unique_ptr<Font> font(new Font(_Name, std::move(data)));
    const int offset = stbtt_GetFontOffsetForIndex(font->m_Data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(font->m_Info.get(), font->m_Data.data(), offset))
    {
        Log::Error("[UI] font " + _Name + ": " + _Path.string() + " is not a font stb_truetype can read");
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(font->m_Info.get(), &ascent, &descent, &gap);
    // One em maps to 1, so with 2048 units per em an advance of 1024 becomes 0.5.
    font->m_EmScale = stbtt_ScaleForMappingEmToPixels(font->m_Info.get(), 1.f);
    font->m_Ascent = float(ascent) * font->m_EmScale;
    font->m_Descent = float(descent) * font->m_EmScale;
    font->m_LineGap = float(gap) * font->m_EmScale;
    return font;
}

Font::Font(std::string _Name, std::vector<uint8_t> _Data)
    : m_Name(std::move(_Name)), m_Data(std::move(_Data)), m_Info(std::make_unique<stbtt_fontinfo>())
{
}

// Defined here because the header only declares stbtt_fontinfo, and the unique_ptr needs the full
// type to delete it.
Font::~Font() = default;

// Code points the font lacks are cached as well, with glyph index 0. References handed out survive
// later insertions, as unordered_map does not move its elements.
Font::Glyph& Font::Find(uint32_t _Codepoint)
{
    auto it = m_Glyphs.find(_Codepoint);
    if (it != m_Glyphs.end())
        return it->second;
    Glyph glyph;
    glyph.m_Index = stbtt_FindGlyphIndex(m_Info.get(), int(_Codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(m_Info.get(), glyph.m_Index, &advance, &bearing);
    glyph.m_Metrics.m_Advance = float(advance) * m_EmScale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetGlyphBox(m_Info.get(), glyph.m_Index, &x0, &y0, &x1, &y1))
        glyph.m_Metrics.m_Box = {glm::vec2(float(x0), float(y0)) * m_EmScale,
                                 glm::vec2(float(x1), float(y1)) * m_EmScale};
    return m_Glyphs.emplace(_Codepoint, glyph).first->second;
}

bool Font::HasGlyph(uint32_t _Codepoint)
{
    return Find(_Codepoint).m_Index != 0;
}

const GlyphMetrics& Font::GetMetrics(uint32_t _Codepoint)
{
    return Find(_Codepoint).m_Metrics;
}

float Font::GetKerning(uint32_t _Left, uint32_t _Right)
{
    const int left = Find(_Left).m_Index;
    const int right = Find(_Right).m_Index;
    return float(stbtt_GetGlyphKernAdvance(m_Info.get(), left, right)) * m_EmScale;
}

const GlyphImage& Font::GetImage(uint32_t _Codepoint)
{
    Glyph& glyph = Find(_Codepoint);
    if (glyph.m_Rendered)
        return glyph.m_Image;
    // Set before the attempt, so a glyph without ink or without room in the atlas is not tried
    // again.
    glyph.m_Rendered = true;
    int w = 0, h = 0, xOffset = 0, yOffset = 0;
    unsigned char* field =
        stbtt_GetGlyphSDF(m_Info.get(), m_EmScale * c_RasterSize, glyph.m_Index, Atlas::c_Spread,
                          uint8_t(Atlas::c_OnEdge), Atlas::c_DistanceScale, &w, &h, &xOffset, &yOffset);
    if (!field)
        return glyph.m_Image; // no ink
    Atlas& atlas = Atlas::Get();
    if (std::optional<glm::ivec2> at = atlas.Allocate({w, h}))
    {
        atlas.Write(*at, {w, h}, field, w);
        const float r = c_RasterSize;
        glyph.m_Image.m_Valid = true;
        // stb_truetype's offsets run y down from the pen, the quad y up, hence the negation and
        // the swapped edges. With h 50 and yOffset -46 the quad spans -4/48 to 46/48 em.
        glyph.m_Image.m_Quad = {{float(xOffset) / r, -float(yOffset + h) / r},
                                {float(xOffset + w) / r, -float(yOffset) / r}};
        glyph.m_Image.m_Uv = Atlas::ToUv(glm::vec2(*at), glm::vec2(float(w), float(h)));
    }
    stbtt_FreeSDF(field, nullptr);
    return glyph.m_Image;
}

} // namespace Engine::UI
