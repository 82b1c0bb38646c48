/*
 * Keeps one process-wide table of sprites by name and turns its entries into textured quads. The
 * table starts with four generated shapes, content sets add or replace entries through Register,
 * and Find hands out pointers into it. AddSprite then takes one of three paths: a solid or rounded
 * box, a font glyph, or a shape image that is rasterised into the atlas on first use and cached.
 * Register leaves a glyph's font null and Find opens it, so a glyph sprite must come through Find
 * before it can be drawn.
 */
#include "platform/ui/Sprites.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Font.h"
#include "platform/ui/UIMesh.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace Engine::UI
{

REGISTER_ASSET(SpriteSet);

namespace
{
struct Table
{
    // Find returns pointers into this map. Map nodes do not move when others are inserted, so
    // those pointers outlive later registrations. std::less<> allows lookup by string_view without
    // building a string.
    std::map<std::string, Sprite, std::less<>> sprites;
    std::set<std::string, std::less<>> reported; // unknown names already logged
    std::filesystem::path loadedRoot;
    bool loaded = false;
};

Table& GetTable()
{
    static Table table = []
    {
        Table t;
        for (SpriteShape shape :
             {SpriteShape::Circle, SpriteShape::Ring, SpriteShape::SoftCircle, SpriteShape::RoundedRect})
            t.sprites[ToString(shape)] = Sprite{ToString(shape), shape, "", nullptr, 0, glm::vec4(1.f)};
        return t;
    }();
    return table;
}

// --- Generated shapes ----------------------------------------------------------------------------

constexpr int c_ShapeRadius = 24; // pixels; the distance field reaches c_Spread beyond it
// The margin of c_Spread on all four sides leaves room for the field to fall off outside the shape
// instead of being cut at the image border.
constexpr int c_ShapeSize = 2 * (c_ShapeRadius + Atlas::c_Spread);
constexpr float c_RingWidth = 4.f;

// Turns a signed distance in pixels, positive inside the shape, into a field byte. An _Inside of 0
// gives c_OnEdge, and the clamp keeps far pixels from wrapping around in the byte.
uint8_t Distance(float _Inside)
{
    return uint8_t(std::clamp(Atlas::c_OnEdge + _Inside * Atlas::c_DistanceScale, 0.f, 255.f));
}

ShapeImage MakeShape(SpriteShape _Shape)
{
    std::vector<uint8_t> pixels(size_t(c_ShapeSize) * c_ShapeSize);
    const float centre = c_ShapeSize * 0.5f;
    const float radius = float(c_ShapeRadius);
    for (int y = 0; y < c_ShapeSize; ++y)
        for (int x = 0; x < c_ShapeSize; ++x)
        {
            // Measured from the pixel's middle, hence the 0.5, so the shape is symmetric about the
            // image centre.
            const float r = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre);
            uint8_t& p = pixels[size_t(y) * c_ShapeSize + size_t(x)];
            // The band is centred on radius 24 - 2 = 22. At r = 22 the distance is 2 - 0 = 2, and
            // at r = 20 or r = 24 it is 0, so the outer rim coincides with the circle's.
            if (_Shape == SpriteShape::Ring)
                p = Distance(c_RingWidth * 0.5f - std::abs(r - (radius - c_RingWidth * 0.5f)));
            else if (_Shape == SpriteShape::SoftCircle)
            {
                // Full coverage up to 0.55 of the radius (13.2 pixels), then a smoothstep down to
                // zero at the rim (24 pixels). At r = 18.6, t is 0.5 and the coverage is one half.
                const float t = std::clamp((r / radius - 0.55f) / 0.45f, 0.f, 1.f);
                p = uint8_t(255.f * (1.f - t * t * (3.f - 2.f * t)) + 0.5f);
            }
            else
                p = Distance(radius - r);
        }
    ShapeImage image;
    image.m_Distance = _Shape != SpriteShape::SoftCircle;
    Atlas& atlas = Atlas::Get();
    // Without room in the atlas the shape falls back to the solid texel, so callers still get
    // usable coordinates.
    if (std::optional<glm::ivec2> at = atlas.Allocate({c_ShapeSize, c_ShapeSize}))
    {
        atlas.Write(*at, {c_ShapeSize, c_ShapeSize}, pixels.data(), c_ShapeSize);
        // The coordinates leave out the margin: centre - radius equals c_Spread, so they span just
        // the 48 pixel square that the shape touches.
        image.m_Uv = Atlas::ToUv(glm::vec2(*at) + glm::vec2(centre - radius), glm::vec2(2.f * radius));
    }
    else
        image.m_Uv = {atlas.GetSolidUv(), atlas.GetSolidUv()};
    return image;
}

// The whole string must be hexadecimal digits and at most 10ffff. "f111" gives 61713, while
// "0xf111" fails because from_chars takes no prefix and stops at the x.
bool ParseHex(const std::string& _Text, uint32_t& _Out)
{
    const char* end = _Text.data() + _Text.size();
    auto [stop, error] = std::from_chars(_Text.data(), end, _Out, 16);
    return !_Text.empty() && error == std::errc() && stop == end && _Out <= 0x10ffff;
}

// Nine quads sliced out of the circle: quarter discs in the corners, straight edges between them.
void AddRounded(UIMesh& _Mesh, const Rect& _Box, float _Radius, const Paint& _Paint, const Fill* _Fill)
{
    const ShapeImage& circle = GetShapeImage(SpriteShape::Circle);
    const glm::vec2 size = _Box.GetSize();
    // Corners may not overlap, so the radius is capped at half of each side. A 100 by 40 box with
    // radius 30 gets r = 20; its middle row then has no height and is skipped below, leaving six
    // quads.
    const float r = std::min({_Radius, size.x * 0.5f, size.y * 0.5f});
    const glm::vec2 c = circle.m_Uv.GetCentre();
    const Rect& uv = circle.m_Uv;
    const float xs[4] = {_Box.m_Min.x, _Box.m_Min.x + r, _Box.m_Max.x - r, _Box.m_Max.x};
    const float ys[4] = {_Box.m_Min.y, _Box.m_Min.y + r, _Box.m_Max.y - r, _Box.m_Max.y};
    // Both inner entries are the circle's centre, so the middle column stretches a single line of
    // texels and its edges stay straight.
    const float us[4] = {uv.m_Min.x, c.x, c.x, uv.m_Max.x};
    // Atlas rows grow downwards: the bottom of the box is the last row of the circle.
    const float vs[4] = {uv.m_Max.y, c.y, c.y, uv.m_Min.y};
    Paint paint = _Paint;
    paint.m_Distance = circle.m_Distance;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
        {
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y])
                continue;
            _Mesh.AddQuad({{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}}, {{us[x], vs[y + 1]}, {us[x + 1], vs[y]}},
                          paint, _Fill);
        }
}

Rect CentredSquare(const Rect& _Box)
{
    const float side = std::min(_Box.GetSize().x, _Box.GetSize().y);
    const glm::vec2 half(side * 0.5f);
    return {_Box.GetCentre() - half, _Box.GetCentre() + half};
}
} // namespace

// The built-in sprites are stored under these names, so changing a string here also changes the
// name by which content finds that shape.
const char* ToString(SpriteShape _Shape)
{
    switch (_Shape)
    {
    case SpriteShape::Glyph:
        return "Glyph";
    case SpriteShape::Circle:
        return "Circle";
    case SpriteShape::Ring:
        return "Ring";
    case SpriteShape::SoftCircle:
        return "SoftCircle";
    case SpriteShape::RoundedRect:
        return "RoundedRect";
    }
    return "?";
}

// Makes the image on the first request and reuses it afterwards. The reference stays valid when
// other shapes are added, which AddRounded and AddSprite rely on while they draw.
const ShapeImage& GetShapeImage(SpriteShape _Shape)
{
    // Rounded rectangles are sliced out of the circle.
    static std::map<SpriteShape, ShapeImage> images;
    const SpriteShape source = _Shape == SpriteShape::RoundedRect ? SpriteShape::Circle : _Shape;
    auto it = images.find(source);
    if (it == images.end())
        it = images.emplace(source, MakeShape(source)).first;
    return it->second;
}

void AddSprite(UIMesh& _Mesh, const Sprite* _Sprite, const Rect& _Box, Paint _Paint, const Fill* _Fill,
               bool _PreserveAspect, float _CornerRadius)
{
    if (_Sprite)
        _Paint.m_Colour *= _Sprite->m_Colour;
    if (!_Sprite || _Sprite->m_Shape == SpriteShape::RoundedRect)
    {
        // A RoundedRect sprite without a radius rounds by a quarter of its shorter side: 10 for a
        // 200 by 40 box. A null sprite keeps radius 0 and becomes one solid quad.
        if (_Sprite && _CornerRadius <= 0.f)
            _CornerRadius = 0.25f * std::min(_Box.GetSize().x, _Box.GetSize().y);
        if (_CornerRadius > 0.f)
            AddRounded(_Mesh, _Box, _CornerRadius, _Paint, _Fill);
        else
        {
            const glm::vec2 solid = Atlas::Get().GetSolidUv();
            _Paint.m_Distance = false;
            _Mesh.AddQuad(_Box, {solid, solid}, _Paint, _Fill);
        }
        return;
    }
    if (_Sprite->m_Shape == SpriteShape::Glyph)
    {
        if (!_Sprite->m_Font)
            return;
        const GlyphImage& image = _Sprite->m_Font->GetImage(_Sprite->m_Codepoint);
        const Rect& ink = _Sprite->m_Font->GetMetrics(_Sprite->m_Codepoint).m_Box;
        const glm::vec2 inkSize = ink.GetSize();
        if (!image.m_Valid || inkSize.x <= 0.f || inkSize.y <= 0.f)
            return;
        // The ink fills the box along its tighter side, centred.
        const float scale = std::min(_Box.GetSize().x / inkSize.x, _Box.GetSize().y / inkSize.y);
        // Places the pen so that the centre of the ink, not the glyph's origin, lands on the box
        // centre. Ink of 0.5 by 0.8 in a 100 by 40 box gets scale min(200, 50) = 50 and covers 25
        // by 40.
        const glm::vec2 pen = _Box.GetCentre() - ink.GetCentre() * scale;
        _Paint.m_Distance = true;
        _Mesh.AddQuad({pen + image.m_Quad.m_Min * scale, pen + image.m_Quad.m_Max * scale}, image.m_Uv,
                      _Paint, _Fill);
        return;
    }
    const ShapeImage& shape = GetShapeImage(_Sprite->m_Shape);
    _Paint.m_Distance = shape.m_Distance;
    // _PreserveAspect matters only on this path: glyphs keep their aspect regardless, and rounded
    // boxes fill theirs.
    _Mesh.AddQuad(_PreserveAspect ? CentredSquare(_Box) : _Box, shape.m_Uv, _Paint, _Fill);
}

void SpriteDef::Reflect(Reflector& _R)
{
    _R.Field("m_Name", m_Name);
    _R.Field("m_Shape", m_Shape);
    _R.Field("m_Glyph", m_Glyph);
    _R.Field("m_Font", m_Font);
    _R.Field("m_Colour", m_Colour);
}

void SpriteSet::Reflect(Reflector& _R)
{
    _R.Field("m_Sprites", m_Sprites);
}

// Stops at the first bad entry. Entries before it are already in the table by then.
void SpriteSet::OnLoaded()
{
    for (size_t i = 0; i < m_Sprites.size(); ++i)
    {
        std::string problem = Sprites::Register(m_Sprites[i]);
        if (!problem.empty())
            throw ContentError("assets/" + GetPath() + ".json: SpriteSet " + GetPath() + ".m_Sprites[" +
                               std::to_string(i) + "]: " + problem);
    }
}

namespace Sprites
{

const Sprite* Find(std::string_view _Name)
{
    Table& table = GetTable();
    auto it = table.sprites.find(_Name);
    if (it == table.sprites.end())
    {
        // emplace reports true only for a new name, so a label that asks repeatedly logs one
        // warning.
        if (table.reported.emplace(_Name).second)
            Log::Warning("[UI] there is no sprite named \"" + std::string(_Name) + "\"");
        return nullptr;
    }
    Sprite& sprite = it->second;
    // Fonts are opened on first use, so a game without text never reads them.
    if (sprite.m_Shape == SpriteShape::Glyph && !sprite.m_Font)
        sprite.m_Font = Font::Get(sprite.m_FontName);
    return &sprite;
}

// Checks come before the store, so a rejected entry leaves an existing sprite of that name as it
// was. m_Glyph and m_Font are looked at only for the Glyph shape.
std::string Register(const SpriteDef& _Def)
{
    if (_Def.m_Name.empty())
        return "m_Name: a sprite needs a name";
    Sprite sprite{_Def.m_Name, _Def.m_Shape, _Def.m_Font, nullptr, 0, _Def.m_Colour};
    if (_Def.m_Shape == SpriteShape::Glyph)
    {
        if (!ParseHex(_Def.m_Glyph, sprite.m_Codepoint))
            return "m_Glyph: \"" + _Def.m_Glyph + "\" is not a hexadecimal code point";
        if (_Def.m_Font != "Icons" && _Def.m_Font != "Text")
            return "m_Font: \"" + _Def.m_Font + "\" is not a font (Icons, Text)";
    }
    // Assigns in place: pointers handed out earlier now see the new sprite, whose font is null
    // until the next Find.
    GetTable().sprites[_Def.m_Name] = sprite;
    return "";
}

void LoadContentSets()
{
    Table& table = GetTable();
    if (table.loaded && table.loadedRoot == Content::Root())
        return;
    std::error_code error;
    // The error_code overload does not throw, so content without a Sprites folder simply adds
    // nothing.
    if (std::filesystem::is_directory(Content::Root() / "assets" / "Sprites", error))
        Content::LoadFolder<SpriteSet>("Sprites");
    // Set only after loading succeeds. If a set throws, the next call tries the folder again.
    table.loaded = true;
    table.loadedRoot = Content::Root();
}

} // namespace Sprites
} // namespace Engine::UI
