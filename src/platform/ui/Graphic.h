// Graphic: what every drawn UI element shares — a colour, whether it takes touches
// (m_RaycastTarget; a transparent graphic still does), and the triangles it adds to the frame.
// Graphics are drawn in hierarchy order (parents under children, earlier siblings under later
// ones) and need a UIRect on their object, which is added when missing.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UIRect.h"

#include <glm/glm.hpp>

namespace Engine::UI
{

class UIMesh;

class Graphic : public Component
{
public:
    void Awake() override;

    const glm::vec4& GetColour() const { return m_Colour; }
    void SetColour(const glm::vec4& _Colour);
    bool IsRaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool _Target) { m_RaycastTarget = _Target; }
    // Multiplies the colour when drawing; a button tints its graphic through it.
    void SetTint(const glm::vec4& _Tint) { m_Tint = _Tint; }
    const glm::vec4& GetTint() const { return m_Tint; }

    UIRect* GetRect() const { return GetComponent<UIRect>(); }

    // Adds the element's triangles. _Rect is its laid-out rectangle, the mesh's transform already
    // places that space in the world, and _Alpha is what the fade groups above leave of it.
    virtual void Build(UIMesh& _Mesh, const Rect& _Rect, float _Alpha) = 0;

protected:
    void ReflectGraphic(Reflector& _R);
    glm::vec4 GetDrawColour(float _Alpha) const
    {
        return m_Colour * m_Tint * glm::vec4(1.f, 1.f, 1.f, _Alpha);
    }

    glm::vec4 m_Colour{1.f};
    bool m_RaycastTarget = true;

private:
    glm::vec4 m_Tint{1.f};
};

} // namespace Engine::UI
