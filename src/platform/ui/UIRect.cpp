#include "platform/ui/UIRect.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalk.h"

namespace Engine::UI
{

REGISTER_COMPONENT(UIRect);

namespace
{
// Versions are unique across all rectangles, so a child never mistakes a new parent for the old.
uint64_t s_NextVersion = 0;

// One bad number must not poison a whole tree.
bool Accept(const UIRect& _Rect, const char* _Field, const glm::vec2& _V)
{
    return detail::AcceptFinite(_Rect, _Field, {_V.x, _V.y});
}
} // namespace

void UIRect::Reflect(Reflector& _R)
{
    _R.Field("m_AnchorMin", m_AnchorMin);
    _R.Field("m_AnchorMax", m_AnchorMax);
    _R.Field("m_Pivot", m_Pivot);
    _R.Field("m_AnchoredPosition", m_AnchoredPosition);
    _R.Field("m_SizeDelta", m_SizeDelta);
}

const glm::vec2& UIRect::GetAnchoredPosition()
{
    // A direct move of the object shows here only after the layout adopted it.
    RefreshChain();
    return m_AnchoredPosition;
}

void UIRect::SetAnchorMin(const glm::vec2& _Anchor)
{
    SetAnchors(_Anchor, m_AnchorMax);
}

void UIRect::SetAnchorMax(const glm::vec2& _Anchor)
{
    SetAnchors(m_AnchorMin, _Anchor);
}

void UIRect::SetAnchors(const glm::vec2& _Min, const glm::vec2& _Max)
{
    if (!Accept(*this, "m_AnchorMin", _Min) || !Accept(*this, "m_AnchorMax", _Max))
        return;
    m_AnchorMin = _Min;
    m_AnchorMax = _Max;
    m_Dirty = true;
}

void UIRect::SetPivot(const glm::vec2& _Pivot)
{
    if (!Accept(*this, "m_Pivot", _Pivot))
        return;
    m_Pivot = _Pivot;
    m_Dirty = true;
}

void UIRect::SetAnchoredPosition(const glm::vec2& _Position)
{
    if (!Accept(*this, "m_AnchoredPosition", _Position))
        return;
    // Adopt a direct move first, so it is not added on top of the new position later.
    RefreshChain();
    m_AnchoredPosition = _Position;
    m_Dirty = true;
    RefreshChain();
}

void UIRect::SetSizeDelta(const glm::vec2& _Size)
{
    if (!Accept(*this, "m_SizeDelta", _Size))
        return;
    m_SizeDelta = _Size;
    m_Dirty = true;
}

void UIRect::SetDrivingCanvas(Canvas* _Canvas)
{
    m_DrivingCanvas = _Canvas;
    m_Dirty = true;
}

UIRect* UIRect::FindParentRect()
{
    const GameObject* parent = GetGameObject()->GetParent();
    if (!parent)
        return nullptr;
    UIRect* cached = m_Parent.Get();
    if (parent == m_ParentObject && cached)
        return cached;
    m_ParentObject = parent;
    m_Parent = parent->GetComponent<UIRect>();
    return m_Parent.Get();
}

void UIRect::RefreshChain()
{
    UIRect* parent = FindParentRect();
    if (parent)
        parent->RefreshChain();
    Refresh(parent);
}

void UIRect::Refresh(UIRect* _Parent)
{
    GameObject* object = GetGameObject();
    const glm::vec3 local = object->GetLocalPosition();
    Canvas* driver = m_DrivingCanvas.Get();
    const bool driven = driver && driver->IsActiveAndEnabled() &&
                        driver->GetMode() == CanvasMode::ScreenSpace && driver->IsRoot();
    const uint64_t parentVersion = _Parent ? _Parent->m_Version : 0;
    const bool moved = m_HasWritten && (local.x != m_Written.x || local.y != m_Written.y);
    if (_Parent != m_Parent.Get())
    {
        m_Parent = _Parent;
        m_ParentObject = object->GetParent();
        m_Dirty = true;
    }
    // A driven root follows the screen, which may change any frame.
    if (!m_Dirty && !moved && !driven && parentVersion == m_ParentVersion)
        return;

    glm::vec2 size = m_SizeDelta;
    if (driven)
        size = driver->DriveRoot();
    else if (_Parent)
        size = _Parent->m_Rect.GetSize() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;

    const Rect rect{-m_Pivot * size, (glm::vec2(1.f) - m_Pivot) * size};
    if (rect != m_Rect || m_Version == 0)
    {
        m_Rect = rect;
        m_Version = ++s_NextVersion;
    }

    m_HasWritten = _Parent && !driven;
    if (m_HasWritten)
    {
        const Rect& parentRect = _Parent->m_Rect;
        const glm::vec2 anchor =
            parentRect.m_Min + parentRect.GetSize() * (m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot);
        // The object was moved (or re-parented keeping its place): it stays where it was put.
        if (moved)
            m_AnchoredPosition = glm::vec2(local) - anchor;
        const glm::vec2 position = anchor + m_AnchoredPosition;
        if (position.x != local.x || position.y != local.y)
            object->SetLocalPosition(glm::vec3(position, local.z));
        m_Written = position;
    }
    m_ParentVersion = parentVersion;
    m_Dirty = false;
}

const Rect& UIRect::GetRect()
{
    RefreshChain();
    return m_Rect;
}

std::array<glm::vec3, 4> UIRect::GetWorldCorners()
{
    const Rect& r = GetRect();
    const glm::mat4& m = GetGameObject()->GetLocalToWorld();
    auto at = [&](float _X, float _Y) { return glm::vec3(m * glm::vec4(_X, _Y, 0.f, 1.f)); };
    return {at(r.m_Min.x, r.m_Min.y), at(r.m_Min.x, r.m_Max.y), at(r.m_Max.x, r.m_Max.y),
            at(r.m_Max.x, r.m_Min.y)};
}

Canvas* UIRect::GetCanvas() const
{
    Canvas* found = nullptr;
    for (const GameObject* o = GetGameObject(); o; o = o->GetParent())
        if (Canvas* c = o->GetComponent<Canvas>())
            found = c;
    return found;
}

bool UIRect::PointerToLocal(const glm::vec2& _Pointer, glm::vec2& _Local)
{
    Canvas* canvas = GetCanvas();
    if (!canvas)
        return false;
    RefreshChain();
    return detail::PointerToPlane(*canvas, GetGameObject()->GetLocalToWorld(), _Pointer, _Local);
}

} // namespace Engine::UI
