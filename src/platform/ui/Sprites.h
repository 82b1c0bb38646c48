// Sprites: the named pictures that images and rich text show ("Settings", a currency's icon). A
// sprite is a glyph of a font (the icon font unless said otherwise) or a generated shape, with a
// colour of its own that multiplies the colour of what draws it. Glyphs keep their aspect and sit
// centred in the box they are given; shapes fill it.
//
// Built in: only the shapes Circle, Ring, SoftCircle (a disc fading out at its rim) and RoundedRect.
// Every other sprite comes from SpriteSet assets in assets/Sprites/ of the content, all loaded at
// start (LoadContentSets); a set may also replace a shape:
//   {"type": "SpriteSet", "m_Sprites": [
//       {"m_Name": "Coin", "m_Glyph": "f111", "m_Colour": "#ffd23f"},
//       {"m_Name": "Heart", "m_Glyph": "2665", "m_Font": "Text"},
//       {"m_Name": "Bubble", "m_Shape": "Ring", "m_Colour": "#6fe3ff"}]}
// m_Glyph is a hexadecimal code point; m_Shape is Glyph (default), Circle, Ring, SoftCircle or
// RoundedRect.
#pragma once

#include "platform/content/Content.h"
#include "platform/ui/UIRect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI
{

class Font;
class UIMesh;
struct Fill;
struct Paint;

enum class SpriteShape
{
    Glyph,
    Circle,
    Ring,
    SoftCircle,
    RoundedRect
};
const char* ToString(SpriteShape _Shape);

struct Sprite
{
    std::string m_Name;
    SpriteShape m_Shape = SpriteShape::Glyph;
    std::string m_FontName = "Icons"; // glyphs only
    Font* m_Font = nullptr;           // opened when the sprite is first found
    uint32_t m_Codepoint = 0;
    glm::vec4 m_Colour{1.f};
};

// One authored entry of a SpriteSet.
struct SpriteDef
{
    std::string m_Name;
    SpriteShape m_Shape = SpriteShape::Glyph;
    std::string m_Glyph; // hexadecimal code point
    std::string m_Font = "Icons";
    glm::vec4 m_Colour{1.f};

    void Reflect(Reflector& _R);
};

class SpriteSet final : public DataAsset
{
public:
    std::vector<SpriteDef> m_Sprites;

    void Reflect(Reflector& _R) override;
    // Checks every entry and adds them to the sprites by name.
    void OnLoaded() override;
};

namespace Sprites
{
// Null when no sprite has the name (logged once per name).
const Sprite* Find(std::string_view _Name);
// Adds or replaces a sprite; the problem with the entry ("m_Glyph ... is not hexadecimal"), or "".
std::string Register(const SpriteDef& _Def);
// Loads every SpriteSet in assets/Sprites/ of the current content folder, once per folder. A broken
// set throws ContentError naming the file, the entry and the field.
void LoadContentSets();
} // namespace Sprites

// Where a shape lives in the atlas: the square around the shape (a shape of radius 1 fills it),
// and whether it is a distance field or plain coverage.
struct ShapeImage
{
    Rect m_Uv;
    bool m_Distance = true;
};
const ShapeImage& GetShapeImage(SpriteShape _Shape);

// Adds the quads that show _Sprite (null: plain colour) in _Box, its colour multiplying the paint's.
// Rounded corners (box units) apply to plain colour and RoundedRect; the fill, when given, clips.
void AddSprite(UIMesh& _Mesh, const Sprite* _Sprite, const Rect& _Box, Paint _Paint, const Fill* _Fill,
               bool _PreserveAspect = false, float _CornerRadius = 0.f);

} // namespace Engine::UI
