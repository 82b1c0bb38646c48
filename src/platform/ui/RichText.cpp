/*
 * Turns marked-up text into positioned glyphs and sprites inside a box. Parser reads the string
 * once into tokens that carry their own style; Layout then breaks them into lines at a given font
 * size and Arrange aligns those lines and computes pens. Sizes in tokens are factors rather than
 * lengths, which lets LayOutText run the same tokens at many sizes while it searches for the
 * largest that fits. Widths and heights come from the fonts' em metrics times the size, and y runs
 * up, so lines go down from the box's top.
 */
#include "platform/ui/RichText.h"

#include "platform/ui/Font.h"
#include "platform/ui/Sprites.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Engine::UI
{

namespace
{
// Stands for a malformed UTF-8 sequence; Fonts::For turns it into '?' if neither font has it.
constexpr uint32_t c_Replacement = 0xfffd;
// Inline sprites: a square of the font size whose centre sits at this height above the baseline.
constexpr float c_SpriteCentre = 0.35f;

// One character, sprite or line break with the style in force where it stood, so layout needs no
// knowledge of tags.
struct Token
{
    enum class Kind
    {
        Char,
        Sprite,
        Break
    };
    Kind m_Kind = Kind::Char;
    uint32_t m_Codepoint = 0;
    const Sprite* m_Sprite = nullptr;
    float m_SizeFactor = 1.f; // of the label's font size
    bool m_Bold = false;
    bool m_HasColour = false;
    glm::vec4 m_Colour{1.f};
};

// Decodes one UTF-8 sequence at _At (advanced past it).
uint32_t DecodeUtf8(std::string_view _Text, size_t& _At)
{
    const auto byte = [&](size_t _I) { return static_cast<unsigned char>(_Text[_I]); };
    const unsigned char first = byte(_At++);
    if (first < 0x80)
        return first;
    // The lead byte gives the number of continuation bytes; -1 marks a stray continuation byte
    // (0x80 to 0xbf), which cannot start a sequence.
    int extra = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : first >= 0xc0 ? 1 : -1;
    if (extra < 0 || first > 0xf4)
        return c_Replacement;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 for 1, 2 or 3 extra bytes. For e2 82 ac
    // this gives 2, then 130, then 8364 (U+20AC).
    uint32_t cp = first & (0x3f >> extra);
    for (int i = 0; i < extra; ++i)
    {
        // The offending byte is not consumed, so decoding resumes with it and a cut-off sequence
        // does not swallow the character after it.
        if (_At >= _Text.size() || (byte(_At) & 0xc0) != 0x80)
            return c_Replacement;
        cp = (cp << 6) | (byte(_At++) & 0x3f);
    }
    // Smallest value that needs each length; anything lower is an overlong encoding and is
    // refused, as are surrogates.
    static constexpr uint32_t c_Smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < c_Smallest[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return c_Replacement;
    return cp;
}

std::string_view Unquote(std::string_view _Value)
{
    if (_Value.size() >= 2 && (_Value.front() == '"' || _Value.front() == '\'') &&
        _Value.back() == _Value.front())
        return _Value.substr(1, _Value.size() - 2);
    return _Value;
}

// Accepts #rrggbb or #rrggbbaa, quoted or not. _Out is written only on success.
bool ParseColour(std::string_view _Value, glm::vec4& _Out)
{
    _Value = Unquote(_Value);
    if ((_Value.size() != 7 && _Value.size() != 9) || _Value[0] != '#')
        return false;
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    // Each step reads the two digits after index i. For #ff8000 the channels become 1, 128/255 and
    // 0, and alpha keeps its default of 1.
    for (size_t i = 0; i + 1 < _Value.size(); i += 2)
    {
        unsigned value = 0;
        auto [end, error] = std::from_chars(_Value.data() + i + 1, _Value.data() + i + 3, value, 16);
        // Checking the end as well rejects pairs such as "8g", where parsing stops after one valid
        // digit.
        if (error != std::errc() || end != _Value.data() + i + 3)
            return false;
        channels[i / 2] = float(value) / 255.f;
    }
    _Out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// "N" (canvas units) or "N%", as a factor of _BaseSize relative to the enclosing factor.
bool ParseSize(std::string_view _Value, float _BaseSize, float _Enclosing, float& _Out)
{
    _Value = Unquote(_Value);
    const bool percent = !_Value.empty() && _Value.back() == '%';
    if (percent)
        _Value.remove_suffix(1);
    float value = 0.f;
    auto [end, error] = std::from_chars(_Value.data(), _Value.data() + _Value.size(), value);
    if (_Value.empty() || error != std::errc() || end != _Value.data() + _Value.size() ||
        !std::isfinite(value) || value <= 0.f)
        return false;
    // With a base of 48, "24" gives 0.5 whatever encloses it; "150%" inside that gives 0.75.
    _Out = percent ? _Enclosing * value / 100.f : value / _BaseSize;
    return true;
}

// Colours and sizes are stacks and bold is a depth, so a closing tag restores what the enclosing
// tag had set. Good for one Run, which moves the tokens out.
class Parser
{
public:
    Parser(std::string_view _Text, float _BaseSize) : m_Text(_Text), m_BaseSize(_BaseSize) {}

    std::vector<Token> Run()
    {
        size_t at = 0;
        while (at < m_Text.size())
        {
            if (m_Text[at] == '<')
            {
                // A '<' without a '>' after it, or around a tag that Tag refuses, falls through
                // and is shown as ordinary text.
                const size_t close = m_Text.find('>', at + 1);
                if (close != std::string_view::npos && Tag(m_Text.substr(at + 1, close - at - 1)))
                {
                    at = close + 1;
                    continue;
                }
            }
            const uint32_t cp = DecodeUtf8(m_Text, at);
            // Dropping '\r' makes a Windows line ending count as one break.
            if (cp == '\n')
                Push(Token::Kind::Break);
            else if (cp == '\t')
                Push(Token::Kind::Char, ' ');
            else if (cp != '\r')
                Push(Token::Kind::Char, cp);
        }
        return std::move(m_Tokens);
    }

private:
    void Push(Token::Kind _Kind, uint32_t _Codepoint = 0, const Sprite* _Sprite = nullptr)
    {
        Token token;
        token.m_Kind = _Kind;
        token.m_Codepoint = _Codepoint;
        token.m_Sprite = _Sprite;
        token.m_SizeFactor = m_Sizes.empty() ? 1.f : m_Sizes.back();
        token.m_Bold = m_Bold > 0;
        token.m_HasColour = !m_Colours.empty();
        if (token.m_HasColour)
            token.m_Colour = m_Colours.back();
        m_Tokens.push_back(token);
    }

    // True when the tag was understood (and applied).
    bool Tag(std::string_view _Tag)
    {
        // The name ends at the first '=' or space: "size=120%" gives "size", "sprite name=x" gives
        // "sprite". If neither occurs it is the whole tag.
        const size_t equals = _Tag.find('=');
        const std::string_view name = _Tag.substr(0, std::min(equals, _Tag.find(' ')));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : _Tag.substr(equals + 1);
        glm::vec4 colour;
        float size = 0.f;
        if (_Tag == "b")
            ++m_Bold;
        else if (_Tag == "/b")
            m_Bold = std::max(0, m_Bold - 1);
        else if (_Tag == "br" || _Tag == "br/" || _Tag == "br /")
            Push(Token::Kind::Break);
        else if (name == "color" && ParseColour(value, colour))
            m_Colours.push_back(colour);
        else if (_Tag == "/color")
        {
            // A closing tag with nothing open is still consumed, so it does not appear in the
            // text.
            if (!m_Colours.empty())
                m_Colours.pop_back();
        }
        else if (name == "size" && ParseSize(value, m_BaseSize, m_Sizes.empty() ? 1.f : m_Sizes.back(), size))
            m_Sizes.push_back(size);
        else if (_Tag == "/size")
        {
            if (!m_Sizes.empty())
                m_Sizes.pop_back();
        }
        else if (name == "sprite" && _Tag.substr(0, 12) == "sprite name=")
        {
            // An unknown name is logged by the lookup and takes no room.
            if (const Sprite* sprite = Sprites::Find(Unquote(_Tag.substr(12))))
                Push(Token::Kind::Sprite, 0, sprite);
        }
        else
            return false;
        return true;
    }

    std::string_view m_Text;
    float m_BaseSize;
    std::vector<Token> m_Tokens;
    std::vector<glm::vec4> m_Colours;
    std::vector<float> m_Sizes;
    int m_Bold = 0;
};

// Fetches both fonts once per LayOutText; either may be null, and layout must cope with that.
struct Fonts
{
    Font* m_Text = Font::Get("Text");
    Font* m_Icons = Font::Get("Icons");

    // The font that draws a code point, and the one drawn instead when none has it.
    Font* For(uint32_t& _Codepoint) const
    {
        // The text font wins when both have the glyph, so icons serve only code points it lacks.
        if (m_Text && m_Text->HasGlyph(_Codepoint))
            return m_Text;
        if (m_Icons && m_Icons->HasGlyph(_Codepoint))
            return m_Icons;
        // Changes the caller's code point too, so that metrics and kerning are asked for the glyph
        // really drawn. The returned font may be null.
        _Codepoint = '?';
        return m_Text;
    }
};

bool IsSpace(const Token& _Token)
{
    return _Token.m_Kind == Token::Kind::Char && (_Token.m_Codepoint == ' ' || _Token.m_Codepoint == 0xa0);
}

// A piece placed on its line, x from the line's start.
struct Placed
{
    TextItem m_Item;
    float m_X = 0.f;
    bool m_Space = false;
};

struct Line
{
    std::vector<Placed> m_Pieces;
    float m_EmptySize = 0.f; // font size of a line that holds nothing
};

// Keeps references only: the tokens, settings and fonts must outlive it. Run can be repeated,
// since it changes none of them.
class Layout
{
public:
    Layout(const std::vector<Token>& _Tokens, const TextSettings& _Settings, const Fonts& _Fonts)
        : m_Tokens(_Tokens), m_Settings(_Settings), m_Fonts(_Fonts)
    {
    }

    // Places pieces left to right with x as the pen, starting a new line at breaks and, when
    // wrapping is on, before a piece that would cross the box's width.
    TextLayout Run(float _Size, const Rect& _Box)
    {
        const float width = _Box.GetSize().x;
        std::vector<Line> lines(1);
        lines.back().m_EmptySize = _Size;
        float x = 0.f;
        int lastSpace = -1; // index on the current line after which the line may break
        const Placed* previous = nullptr;
        for (const Token& token : m_Tokens)
        {
            Line* line = &lines.back();
            if (token.m_Kind == Token::Kind::Break)
            {
                // The empty size gives a line with no pieces its height, in the size in force at
                // the break.
                lines.emplace_back().m_EmptySize = _Size * token.m_SizeFactor;
                x = 0.f;
                lastSpace = -1;
                previous = nullptr;
                continue;
            }
            Placed piece = Make(token, _Size);
            const bool space = IsSpace(token);
            // Kerning applies only between two glyphs of the same font. It is added before the
            // width test, so the test sees the piece where it would really stand.
            if (previous && piece.m_Item.m_Font && piece.m_Item.m_Font == previous->m_Item.m_Font &&
                !token.m_Sprite && !previous->m_Item.m_Sprite)
                x += piece.m_Item.m_Font->GetKerning(previous->m_Item.m_Codepoint, piece.m_Item.m_Codepoint) *
                     piece.m_Item.m_Size;
            // Spaces never trigger a wrap and may hang past the edge. Requiring a piece on the
            // line gives even a too narrow box at least one piece per line. The small tolerance
            // absorbs rounding.
            if (m_Settings.m_Wrap && !space && !line->m_Pieces.empty() &&
                x + piece.m_Item.m_Advance > width + 1e-3f)
            {
                // Move the word being written (everything after the last space) to a new line.
                std::vector<Placed> word;
                // Without a space on the line the word stays put, and only the new piece goes
                // down, splitting the word.
                if (lastSpace >= 0)
                {
                    word.assign(line->m_Pieces.begin() + lastSpace + 1, line->m_Pieces.end());
                    // Drops the space along with the word. In "ab cd", if d overflows, lastSpace
                    // is 2: c is copied out and the line keeps a and b.
                    line->m_Pieces.resize(size_t(lastSpace));
                }
                lines.emplace_back().m_EmptySize = _Size * token.m_SizeFactor;
                line = &lines.back();
                // Moves the word to the line's start. With pieces 10 wide, c stood at 30 and d was
                // due at 40; a shift of 30 puts them at 0 and 10. With no word to move, the new
                // piece itself starts at 0.
                const float shift = word.empty() ? x : word.front().m_X;
                for (Placed& p : word)
                    p.m_X -= shift;
                x -= shift;
                line->m_Pieces = std::move(word);
                lastSpace = -1;
            }
            piece.m_X = x;
            piece.m_Space = space;
            x += piece.m_Item.m_Advance;
            // Taken before the push, so it is the index the space is about to get.
            if (space)
                lastSpace = int(line->m_Pieces.size());
            line->m_Pieces.push_back(piece);
            // Refreshed after each push because the vector may have reallocated; a wrap also moves
            // pieces to another line.
            previous = &line->m_Pieces.back();
        }
        return Arrange(lines, _Size, _Box);
    }

private:
    // Scales a token to the given size, leaving its position to Run. Sprites advance by their full
    // size; a glyph with no font advances by 0.
    Placed Make(const Token& _Token, float _Size) const
    {
        Placed piece;
        TextItem& item = piece.m_Item;
        item.m_Size = _Size * _Token.m_SizeFactor;
        item.m_Bold = _Token.m_Bold;
        item.m_HasColour = _Token.m_HasColour;
        item.m_Colour = _Token.m_Colour;
        if (_Token.m_Kind == Token::Kind::Sprite)
        {
            item.m_Sprite = _Token.m_Sprite;
            item.m_Advance = item.m_Size;
            return piece;
        }
        item.m_Codepoint = _Token.m_Codepoint;
        item.m_Font = m_Fonts.For(item.m_Codepoint);
        if (item.m_Font)
            item.m_Advance = item.m_Font->GetMetrics(item.m_Codepoint).m_Advance * item.m_Size;
        return piece;
    }

    // Vertical extent of a piece above and below the baseline (with the line gap below).
    void Measure(const Placed& _Piece, float& _Ascent, float& _Descent, float& _Gap) const
    {
        // Widens the values passed in, so calling it for each piece of a line yields the line's
        // extremes.
        const TextItem& item = _Piece.m_Item;
        if (item.m_Sprite)
        {
            // A sprite reaches 0.85 of its size above the baseline and 0.15 below: 17 and 3 at
            // size 20.
            _Ascent = std::max(_Ascent, item.m_Size * (c_SpriteCentre + 0.5f));
            _Descent = std::min(_Descent, item.m_Size * (c_SpriteCentre - 0.5f));
            return;
        }
        // A piece without a font still needs a height: the text font's, or fixed proportions when
        // that is missing too.
        Font* font = item.m_Font ? item.m_Font : m_Fonts.m_Text;
        _Ascent = std::max(_Ascent, item.m_Size * (font ? font->GetAscent() : 0.8f));
        _Descent = std::min(_Descent, item.m_Size * (font ? font->GetDescent() : -0.2f));
        _Gap = std::max(_Gap, item.m_Size * (font ? font->GetLineGap() : 0.f));
    }

    // Works in two passes, because the total height must be known before middle or bottom
    // alignment can place the first line.
    TextLayout Arrange(std::vector<Line>& _Lines, float _Size, const Rect& _Box) const
    {
        TextLayout out;
        out.m_FontSize = _Size;
        struct Metrics
        {
            float m_Ascent = 0.f, m_Descent = 0.f, m_Height = 0.f, m_Width = 0.f;
        };
        std::vector<Metrics> metrics(_Lines.size());
        float total = 0.f;
        for (size_t i = 0; i < _Lines.size(); ++i)
        {
            Metrics& m = metrics[i];
            float gap = 0.f;
            if (_Lines[i].m_Pieces.empty())
            {
                Placed empty;
                empty.m_Item.m_Font = m_Fonts.m_Text;
                empty.m_Item.m_Size = _Lines[i].m_EmptySize;
                Measure(empty, m.m_Ascent, m.m_Descent, gap);
            }
            for (const Placed& p : _Lines[i].m_Pieces)
            {
                Measure(p, m.m_Ascent, m.m_Descent, gap);
                // Spaces add no width of their own, so trailing ones do not push centred or
                // right-aligned text aside; those between words count through the x of the piece
                // that follows.
                if (!p.m_Space)
                    m.m_Width = std::max(m.m_Width, p.m_X + p.m_Item.m_Advance);
            }
            // Descent is negative, so subtracting it adds. Ascent 16, descent -4, gap 0 and
            // spacing 1.5 give 30; the extra falls below the line, the last one included.
            m.m_Height = (m.m_Ascent - m.m_Descent + gap) * m_Settings.m_LineSpacing;
            total += m.m_Height;
            out.m_Extent.x = std::max(out.m_Extent.x, m.m_Width);
        }
        out.m_Extent.y = total;

        const glm::vec2 size = _Box.GetSize();
        // Share of the free space put before the text, indexed by either alignment, so the
        // enumerators must keep the order left, centre, right and top, middle, bottom. A 120 wide
        // line centred in 200 starts 40 in; text larger than the box gives a negative share and
        // sticks out.
        static constexpr float c_Factor[] = {0.f, 0.5f, 1.f};
        float top = _Box.m_Max.y - (size.y - total) * c_Factor[int(m_Settings.m_VerticalAlignment)];
        for (size_t i = 0; i < _Lines.size(); ++i)
        {
            const Metrics& m = metrics[i];
            TextLine line;
            line.m_Baseline = top - m.m_Ascent;
            line.m_Left =
                _Box.m_Min.x + (size.x - m.m_Width) * c_Factor[int(m_Settings.m_HorizontalAlignment)];
            line.m_Width = m.m_Width;
            for (Placed& p : _Lines[i].m_Pieces)
            {
                // Spaces have done their work in the x of later pieces and have nothing to draw.
                if (p.m_Space)
                    continue;
                TextItem item = p.m_Item;
                item.m_Line = int(i);
                item.m_Pen = {line.m_Left + p.m_X, line.m_Baseline};
                if (item.m_Sprite)
                {
                    // The same extent as in Measure: at size 20 on baseline 100 the square runs
                    // from 97 to 117.
                    const float bottom = line.m_Baseline + item.m_Size * (c_SpriteCentre - 0.5f);
                    item.m_Box = {{item.m_Pen.x, bottom}, {item.m_Pen.x + item.m_Size, bottom + item.m_Size}};
                }
                out.m_Items.push_back(item);
            }
            out.m_Lines.push_back(line);
            top -= m.m_Height;
        }
        return out;
    }

    const std::vector<Token>& m_Tokens;
    const TextSettings& m_Settings;
    const Fonts& m_Fonts;
};

// Compares with the wrap test's tolerance, so a line accepted there is not refused here for
// rounding.
bool Fits(const TextLayout& _Layout, const Rect& _Box)
{
    const glm::vec2 size = _Box.GetSize();
    return _Layout.m_Extent.x <= size.x + 1e-3f && _Layout.m_Extent.y <= size.y + 1e-3f;
}
} // namespace

const char* ToString(HorizontalAlignment _Alignment)
{
    switch (_Alignment)
    {
    case HorizontalAlignment::Left:
        return "Left";
    case HorizontalAlignment::Center:
        return "Center";
    case HorizontalAlignment::Right:
        return "Right";
    }
    return "?";
}

const char* ToString(VerticalAlignment _Alignment)
{
    switch (_Alignment)
    {
    case VerticalAlignment::Top:
        return "Top";
    case VerticalAlignment::Middle:
        return "Middle";
    case VerticalAlignment::Bottom:
        return "Bottom";
    }
    return "?";
}

TextLayout LayOutText(std::string_view _Text, const TextSettings& _Settings, const Rect& _Box)
{
    // The floor keeps ParseSize from dividing by zero.
    const float base = std::max(_Settings.m_FontSize, 1e-3f);
    // Absolute sizes are taken relative to the nominal font size, so under auto-size they shrink
    // and grow with the rest.
    const std::vector<Token> tokens = Parser(_Text, base).Run();
    const Fonts fonts;
    Layout layout(tokens, _Settings, fonts);
    if (!_Settings.m_AutoSize)
        return layout.Run(base, _Box);

    // The largest size that fits, to a hundredth of a unit.
    float low = std::max(_Settings.m_MinFontSize, 1e-3f);
    // A maximum below the minimum is raised to it, leaving a single size to try.
    float high = std::max(_Settings.m_MaxFontSize, low);
    TextLayout best = layout.Run(high, _Box);
    if (Fits(best, _Box))
        return best;
    // The fallback when nothing larger fits: it is returned even if it overflows the box itself.
    best = layout.Run(low, _Box);
    // Halves the range, with best holding the layout at low throughout. From 10 to 40 it takes 12
    // rounds, as 30/4096 is the first width under 0.01. This relies on text that fits at one size
    // also fitting at smaller ones.
    while (high - low > 0.01f)
    {
        const float middle = (low + high) * 0.5f;
        TextLayout attempt = layout.Run(middle, _Box);
        if (Fits(attempt, _Box))
        {
            low = middle;
            best = std::move(attempt);
        }
        else
            high = middle;
    }
    return best;
}

} // namespace Engine::UI
