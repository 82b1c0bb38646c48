/*
 * Gives a graphic its UIRect on Awake when the object has none, refuses colours that are not
 * finite, and reflects the fields that derived graphics share.
 */
#include "platform/ui/Graphic.h"

#include "platform/content/Reflect.h"
#include "platform/ui/CanvasWalk.h"

namespace Engine::UI
{

void Graphic::Awake()
{
    if (!GetRect())
        GetGameObject()->AddComponent<UIRect>();
}

void Graphic::SetColour(const glm::vec4& _Colour)
{
    if (detail::AcceptFinite(*this, "m_Colour", {_Colour.r, _Colour.g, _Colour.b, _Colour.a}))
        m_Colour = _Colour;
}

void Graphic::ReflectGraphic(Reflector& _R)
{
    _R.Field("m_Colour", m_Colour);
    _R.Field("m_RaycastTarget", m_RaycastTarget);
}

} // namespace Engine::UI
