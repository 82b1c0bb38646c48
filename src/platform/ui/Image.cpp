/*
 * Draws a rectangle of plain colour or a named sprite, optionally part-filled or rounded. The
 * setters store checked values, and Build resolves the sprite name to a pointer when needed, then
 * hands the colour, fill and shape to AddSprite. The pointer is kept between frames until
 * SetSprite changes the name.
 */
#include "platform/ui/Image.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/Sprites.h"

#include <algorithm>

namespace Engine::UI
{

REGISTER_COMPONENT(Image);

void Image::Reflect(Reflector& _R)
{
    ReflectGraphic(_R);
    _R.Field("m_Sprite", m_Sprite);
    _R.Field("m_FillMethod", m_FillMethod);
    _R.Field("m_FillAmount", m_FillAmount);
    _R.Field("m_FillOrigin", m_FillOrigin);
    _R.Field("m_FillClockwise", m_FillClockwise);
    _R.Field("m_PreserveAspect", m_PreserveAspect);
    _R.Field("m_CornerRadius", m_CornerRadius);
}

std::string Image::Validate() const
{
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(m_FillAmount >= 0.f && m_FillAmount <= 1.f))
        return "m_FillAmount must be between 0 and 1";
    // Radial fills start from one of four sides, the other methods from one of two, so origin 3
    // passes only with Radial360.
    const int origins = m_FillMethod == FillMethod::Radial360 ? 4 : 2;
    if (m_FillOrigin < 0 || m_FillOrigin >= origins)
        return "m_FillOrigin must be from 0 to " + std::to_string(origins - 1) + " for " +
               ToString(m_FillMethod);
    if (m_CornerRadius < 0.f)
        return "m_CornerRadius must not be negative";
    return {};
}

void Image::SetSprite(const std::string& _Sprite)
{
    if (_Sprite == m_Sprite)
        return;
    m_Sprite = _Sprite;
    // Makes the next Build look the new name up instead of drawing the old sprite.
    m_Resolved = nullptr;
}

void Image::SetFillAmount(float _Amount)
{
    if (detail::AcceptFinite(*this, "m_FillAmount", {_Amount}))
        m_FillAmount = std::clamp(_Amount, 0.f, 1.f);
}

void Image::SetCornerRadius(float _Radius)
{
    if (detail::AcceptFinite(*this, "m_CornerRadius", {_Radius}))
        m_CornerRadius = std::max(_Radius, 0.f);
}

void Image::Build(UIMesh& _Mesh, const Rect& _Rect, float _Alpha)
{
    // An unknown name is looked up again each frame (logged once), in case it is added later.
    if (!m_Sprite.empty() && !m_Resolved)
        m_Resolved = Sprites::Find(m_Sprite);
    if (!m_Sprite.empty() && !m_Resolved)
        return;
    // Here m_Resolved is null only for an empty name, which means plain colour.
    Paint paint;
    paint.m_Colour = GetDrawColour(_Alpha);
    const Fill fill{m_FillMethod, m_FillAmount, m_FillOrigin, m_FillClockwise, _Rect};
    AddSprite(_Mesh, m_Resolved, _Rect, paint, &fill, m_PreserveAspect, m_CornerRadius);
}

} // namespace Engine::UI
