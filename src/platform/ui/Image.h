// Image: a rectangle of plain colour (no m_Sprite) or a named sprite (Sprites.h), tinted by
// m_Colour. Options:
//   m_CornerRadius    rounded corners (canvas units, at most half the shorter side) — the panels'
//                     look; the RoundedRect sprite uses it too (a quarter of the shorter side if 0)
//   m_PreserveAspect  shapes keep a square in the middle of the rectangle (glyphs always keep theirs)
//   m_FillMethod      None, Horizontal, Vertical or Radial360: only m_FillAmount (0..1) of the image
//                     shows, from m_FillOrigin (horizontal: 0 left, 1 right; vertical: 0 bottom,
//                     1 top; radial: 0 bottom, 1 right, 2 top, 3 left), radial sweeping clockwise
//                     unless m_FillClockwise is false. Touches hit the whole rectangle.
// An unknown sprite name is logged once and draws nothing.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/UIMesh.h"

#include <string>

namespace Engine::UI
{

struct Sprite;

class Image final : public Graphic
{
public:
    void Reflect(Reflector& _R) override;
    std::string Validate() const override;

    const std::string& GetSprite() const { return m_Sprite; }
    // A sprite name, or "" for plain colour.
    void SetSprite(const std::string& _Sprite);

    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod _Method) { m_FillMethod = _Method; }
    float GetFillAmount() const { return m_FillAmount; }
    // Clamped to [0, 1]; a value that is not finite is ignored.
    void SetFillAmount(float _Amount);
    int GetFillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int _Origin) { m_FillOrigin = _Origin; }
    bool IsFillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool _Clockwise) { m_FillClockwise = _Clockwise; }
    bool GetPreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool _Preserve) { m_PreserveAspect = _Preserve; }
    float GetCornerRadius() const { return m_CornerRadius; }
    void SetCornerRadius(float _Radius);

    void Build(UIMesh& _Mesh, const Rect& _Rect, float _Alpha) override;

private:
    std::string m_Sprite;
    FillMethod m_FillMethod = FillMethod::None;
    float m_FillAmount = 1.f;
    int m_FillOrigin = 0;
    bool m_FillClockwise = true;
    bool m_PreserveAspect = false;
    float m_CornerRadius = 0.f;

    const Sprite* m_Resolved = nullptr; // m_Sprite found, or null
};

} // namespace Engine::UI
