// UIRect: the rectangle of a UI element, laid out inside the rectangle of its parent object.
//
//   anchors (m_AnchorMin, m_AnchorMax)  fractions of the parent's rectangle; equal anchors pin a
//                                       point, different ones stretch the element with the parent
//   m_Pivot                             the point of the element (fractions of its own size) that
//                                       sits at the anchors plus m_AnchoredPosition; it is the
//                                       object's origin, so rotation and scale turn about it
//   m_SizeDelta                         size added to the anchors' span (the size itself when the
//                                       anchors meet)
//
// Units are the canvas's (the 1080×1920 reference for screen canvases), y up. The layout writes the
// object's local x and y (its z is kept); moving the object directly moves m_AnchoredPosition with
// it, as rect transforms do. Results are cached: a rectangle is computed again only when one of its
// values, its parent's rectangle or its parent object changed. An element whose parent object has no
// UIRect is a layout root: its size is m_SizeDelta and its transform is left alone (a screen canvas
// drives the size and pose of its own root).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace Engine::UI
{

class Canvas;

struct Rect
{
    glm::vec2 m_Min{0.f};
    glm::vec2 m_Max{0.f};

    glm::vec2 GetSize() const { return m_Max - m_Min; }
    glm::vec2 GetCentre() const { return (m_Min + m_Max) * 0.5f; }
    // Left and bottom edges inside, right and top edges outside.
    bool Contains(const glm::vec2& _Point) const
    {
        return _Point.x >= m_Min.x && _Point.y >= m_Min.y && _Point.x < m_Max.x && _Point.y < m_Max.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class UIRect final : public Component
{
public:
    void Reflect(Reflector& _R) override;

    const glm::vec2& GetAnchorMin() const { return m_AnchorMin; }
    const glm::vec2& GetAnchorMax() const { return m_AnchorMax; }
    const glm::vec2& GetPivot() const { return m_Pivot; }
    const glm::vec2& GetAnchoredPosition();
    const glm::vec2& GetSizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(const glm::vec2& _Anchor);
    void SetAnchorMax(const glm::vec2& _Anchor);
    void SetAnchors(const glm::vec2& _Min, const glm::vec2& _Max);
    void SetPivot(const glm::vec2& _Pivot);
    void SetAnchoredPosition(const glm::vec2& _Position);
    void SetSizeDelta(const glm::vec2& _Size);

    // The laid-out rectangle in the element's own space (the pivot is the origin).
    const Rect& GetRect();
    // The rectangle as last laid out, without bringing it up to date (for the canvas walk).
    const Rect& GetLastRect() const { return m_Rect; }
    glm::vec2 GetSize() { return GetRect().GetSize(); }
    // World-space corners (for screen canvases: pixels from the bottom-left of the screen), in the
    // order bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners();
    // A pointer position (Input's pixels, origin bottom-left, y up) as a point of this element's own space,
    // through the canvas's camera for world canvases. False when the element is on no canvas or its
    // plane cannot be reached from that point.
    bool PointerToLocal(const glm::vec2& _Pointer, glm::vec2& _Local);
    // The root canvas that draws this element, or null.
    Canvas* GetCanvas() const;

    // Changes each time the rectangle changes; children compare it with what they were laid out in.
    uint64_t GetVersion() const { return m_Version; }
    // Brings the layout up to date; _Parent is the parent object's UIRect (already up to date) or
    // null. The canvas walk calls it top down; the getters above find the parent themselves.
    void Refresh(UIRect* _Parent);

    // Set by a screen canvas on the same object, which then owns the size and pose.
    void SetDrivingCanvas(Canvas* _Canvas);

private:
    UIRect* FindParentRect();
    void RefreshChain();

    glm::vec2 m_AnchorMin{0.5f};
    glm::vec2 m_AnchorMax{0.5f};
    glm::vec2 m_Pivot{0.5f};
    glm::vec2 m_AnchoredPosition{0.f};
    glm::vec2 m_SizeDelta{100.f};

    Rect m_Rect;
    bool m_Dirty = true;
    uint64_t m_Version = 0;
    uint64_t m_ParentVersion = 0;
    Ref<UIRect> m_Parent;
    const GameObject* m_ParentObject = nullptr; // only compared, never used
    Ref<Canvas> m_DrivingCanvas;
    glm::vec2 m_Written{0.f}; // the local x, y the layout last wrote
    bool m_HasWritten = false;
};

} // namespace Engine::UI
