// RichText: the tags labels understand, and the layout of a label inside its rectangle.
//
//   <color=#rrggbb> or <color=#rrggbbaa> … </color>   text colour (alpha multiplies the label's)
//   <size=N> or <size=N%> … </size>                    font size in canvas units, or relative
//   <b> … </b>                                          bolder strokes
//   <br> and "\n"                                       line breaks
//   <sprite name="X">                                   an inline sprite (see Sprites.h): a square
//                                                       of the font size, centred on the capitals
// Anything else between < and > is shown as written. Text is UTF-8; bad bytes show as U+FFFD.
// Glyphs come from the "Text" font, then the "Icons" font; one that neither has shows as "?".
//
// Lines break at "\n"/<br> and, when wrapping, before the word that would cross the right edge (a
// word wider than the whole line is broken between characters). Auto size picks the largest size
// in [min, max] at which everything fits the rectangle (every size tag scales with it).
#pragma once

#include "platform/ui/UIRect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine::UI
{

class Font;
struct Sprite;

enum class HorizontalAlignment
{
    Left,
    Center,
    Right
};
const char* ToString(HorizontalAlignment _Alignment);

enum class VerticalAlignment
{
    Top,
    Middle,
    Bottom
};
const char* ToString(VerticalAlignment _Alignment);

struct TextSettings
{
    float m_FontSize = 48.f; // canvas units per em
    HorizontalAlignment m_HorizontalAlignment = HorizontalAlignment::Center;
    VerticalAlignment m_VerticalAlignment = VerticalAlignment::Middle;
    bool m_Wrap = true;
    bool m_AutoSize = false;
    float m_MinFontSize = 16.f;
    float m_MaxFontSize = 96.f;
    float m_LineSpacing = 1.f; // multiplies the font's line height
};

// One visible piece of the laid-out text (spaces are not listed), in the rectangle's space.
struct TextItem
{
    const Sprite* m_Sprite = nullptr; // null for a glyph
    Font* m_Font = nullptr;           // glyphs
    uint32_t m_Codepoint = 0;         // glyphs
    glm::vec2 m_Pen{0.f};             // glyphs: the pen on the baseline
    Rect m_Box;                       // sprites: the square they fill
    float m_Size = 0.f;               // font size of the piece
    float m_Advance = 0.f;
    bool m_Bold = false;
    bool m_HasColour = false; // from a <color> tag, else the label's colour
    glm::vec4 m_Colour{1.f};
    int m_Line = 0;
};

struct TextLine
{
    float m_Baseline = 0.f;
    float m_Left = 0.f;  // where the line starts after alignment
    float m_Width = 0.f; // without trailing spaces
};

struct TextLayout
{
    std::vector<TextItem> m_Items;
    std::vector<TextLine> m_Lines;
    float m_FontSize = 0.f;  // the size used (after auto size)
    glm::vec2 m_Extent{0.f}; // widest line, total height
};

TextLayout LayOutText(std::string_view _Text, const TextSettings& _Settings, const Rect& _Box);

} // namespace Engine::UI
