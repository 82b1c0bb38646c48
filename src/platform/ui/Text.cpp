/*
 * Draws a label: settings come in through reflection or the setters, LayOutText turns them into
 * placed items, and Build emits a quad for each drawable glyph and hands inline sprites to
 * AddSprite. The layout is cached together with the rectangle it was made for and is redone when
 * that rectangle changes or m_LayoutDirty is set. Code that changes the text or m_Settings must
 * therefore set the flag, directly or through Sanitise.
 */
#include "platform/ui/Text.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UIMesh.h"

#include <algorithm>

namespace Engine::UI
{

REGISTER_COMPONENT(Text);

namespace
{
// Distance-field units per em of the raster: one raster pixel is c_DistanceScale / 255.
constexpr float c_FieldPerEm = Font::c_RasterSize * Atlas::c_DistanceScale / 255.f;
// In ems, so strokes thicken in proportion to the font size: 0.03 em is 1.44 canvas units at size
// 48.
constexpr float c_BoldEms = 0.03f;
// Validate's message spells this limit out as 0.15, so change both together.
constexpr float c_MaxOutlineEms = 0.15f;

} // namespace

void Text::Reflect(Reflector& _R)
{
    ReflectGraphic(_R);
    _R.Field("m_Text", m_Text);
    _R.Field("m_FontSize", m_Settings.m_FontSize);
    _R.Field("m_HorizontalAlignment", m_Settings.m_HorizontalAlignment);
    _R.Field("m_VerticalAlignment", m_Settings.m_VerticalAlignment);
    _R.Field("m_Wrap", m_Settings.m_Wrap);
    _R.Field("m_AutoSize", m_Settings.m_AutoSize);
    _R.Field("m_MinFontSize", m_Settings.m_MinFontSize);
    _R.Field("m_MaxFontSize", m_Settings.m_MaxFontSize);
    _R.Field("m_LineSpacing", m_Settings.m_LineSpacing);
    _R.Field("m_Outline", m_Outline);
    _R.Field("m_OutlineColour", m_OutlineColour);
    _R.Field("m_OutlineWidth", m_OutlineWidth);
}

// Returns the first problem found, or an empty string. The tests are written as !(x > 0) so that
// NaN fails them too. The auto size range is checked even when auto size is off.
std::string Text::Validate() const
{
    if (!(m_Settings.m_FontSize > 0.f))
        return "m_FontSize must be positive";
    if (!(m_Settings.m_MinFontSize > 0.f && m_Settings.m_MaxFontSize >= m_Settings.m_MinFontSize))
        return "m_MinFontSize must be positive and at most m_MaxFontSize";
    if (!(m_Settings.m_LineSpacing > 0.f))
        return "m_LineSpacing must be positive";
    if (!(m_OutlineWidth >= 0.f && m_OutlineWidth <= c_MaxOutlineEms))
        return "m_OutlineWidth must be between 0 and 0.15";
    return {};
}

// Repairs bad values instead of refusing them. Only the first problem is logged, but all the
// checked numbers are put right, and the layout is marked dirty even when nothing was wrong.
void Text::Sanitise()
{
    m_LayoutDirty = true;
    const std::string problem = Validate();
    if (problem.empty())
        return;
    Log::Error("[UI] " + GetGameObject()->GetPath() + ": Text " + problem + "; the default is used");
    const TextSettings defaults;
    const auto positive = [](float& _Value, float _Default) { _Value = _Value > 0.f ? _Value : _Default; };
    positive(m_Settings.m_FontSize, defaults.m_FontSize);
    positive(m_Settings.m_MinFontSize, defaults.m_MinFontSize);
    positive(m_Settings.m_MaxFontSize, defaults.m_MaxFontSize);
    // Runs after both sizes are positive. With a minimum of 120 and a maximum of 0, the maximum
    // first becomes the default 96 and is then raised to 120.
    m_Settings.m_MaxFontSize = std::max(m_Settings.m_MaxFontSize, m_Settings.m_MinFontSize);
    positive(m_Settings.m_LineSpacing, defaults.m_LineSpacing);
    if (!(m_OutlineWidth >= 0.f && m_OutlineWidth <= c_MaxOutlineEms))
        m_OutlineWidth = c_DefaultOutlineWidth;
}

void Text::SetText(const std::string& _Text)
{
    // Setting the same text again keeps the cached layout, so callers may do it each frame at the
    // cost of a comparison.
    if (_Text == m_Text)
        return;
    m_Text = _Text;
    m_LayoutDirty = true;
}

void Text::SetFontSize(float _Size)
{
    m_Settings.m_FontSize = _Size;
    Sanitise();
}

void Text::SetAlignment(HorizontalAlignment _Horizontal, VerticalAlignment _Vertical)
{
    m_Settings.m_HorizontalAlignment = _Horizontal;
    m_Settings.m_VerticalAlignment = _Vertical;
    m_LayoutDirty = true;
}

void Text::SetWrap(bool _Wrap)
{
    m_Settings.m_Wrap = _Wrap;
    m_LayoutDirty = true;
}

void Text::SetAutoSize(bool _AutoSize, float _MinFontSize, float _MaxFontSize)
{
    m_Settings.m_AutoSize = _AutoSize;
    m_Settings.m_MinFontSize = _MinFontSize;
    m_Settings.m_MaxFontSize = _MaxFontSize;
    Sanitise();
}

void Text::SetLineSpacing(float _Spacing)
{
    m_Settings.m_LineSpacing = _Spacing;
    Sanitise();
}

void Text::SetOutline(bool _Outline, const glm::vec4& _Colour, float _Width)
{
    m_Outline = _Outline;
    m_OutlineColour = _Colour;
    m_OutlineWidth = _Width;
    Sanitise();
}

const TextLayout& Text::GetLayout()
{
    UIRect* rect = GetRect();
    // Without a UIRect the text is laid out in a default Rect.
    return LayoutIn(rect ? rect->GetRect() : Rect{});
}

// Holds one layout only: asking for another rectangle overwrites it, and references returned
// earlier then show the new content.
const TextLayout& Text::LayoutIn(const Rect& _Rect)
{
    if (m_LayoutDirty || _Rect != m_LayoutRect)
    {
        m_Layout = LayOutText(m_Text, m_Settings, _Rect);
        m_LayoutRect = _Rect;
        m_LayoutDirty = false;
    }
    return m_Layout;
}

void Text::Build(UIMesh& _Mesh, const Rect& _Rect, float _Alpha)
{
    const TextLayout& layout = LayoutIn(_Rect);
    const glm::vec4 colour = GetDrawColour(_Alpha);
    Paint paint;
    paint.m_Distance = true;
    if (m_Outline)
    {
        // Converts ems to distance-field units, so the outline keeps its proportion to the glyph
        // at any font size.
        paint.m_OutlineWidth = m_OutlineWidth * c_FieldPerEm;
        // The outline fades with the label: an outline alpha of 0.5 on a label at 0.5 draws at
        // 0.25.
        paint.m_OutlineColour = m_OutlineColour * glm::vec4(1.f, 1.f, 1.f, colour.a);
    }
    for (const TextItem& item : layout.m_Items)
    {
        if (item.m_Sprite)
        {
            Paint sprite;
            // White with the label's alpha: an inline sprite keeps its own colour and ignores the
            // label's and any <color> tag, but still fades with the label.
            sprite.m_Colour = glm::vec4(1.f, 1.f, 1.f, colour.a);
            AddSprite(_Mesh, item.m_Sprite, item.m_Box, sprite, nullptr, true);
            continue;
        }
        if (!item.m_Font)
            continue;
        const GlyphImage& image = item.m_Font->GetImage(item.m_Codepoint);
        if (!image.m_Valid)
            continue;
        // A tag replaces the label's colour but multiplies its alpha. The paint is shared by all
        // glyphs, so colour and dilation are set anew for each one, or a bold or coloured piece
        // would affect those after it.
        paint.m_Colour =
            item.m_HasColour ? glm::vec4(glm::vec3(item.m_Colour), item.m_Colour.a * colour.a) : colour;
        paint.m_Dilate = item.m_Bold ? c_BoldEms * c_FieldPerEm : 0.f;
        // The glyph's quad is in ems relative to the pen. A right edge at 0.6 with size 48 lands
        // 28.8 units to the right of the pen.
        _Mesh.AddQuad(
            {item.m_Pen + image.m_Quad.m_Min * item.m_Size, item.m_Pen + image.m_Quad.m_Max * item.m_Size},
            image.m_Uv, paint);
    }
}

} // namespace Engine::UI
