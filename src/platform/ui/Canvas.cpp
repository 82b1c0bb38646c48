/*
 * Ties a tree of UI elements to the screen or to a place in the 3D scene. Awake makes sure there
 * is a UIRect and names this canvas as its driver, and enabling or disabling adds it to or removes
 * it from the list that CanvasWalk draws from. For a screen canvas, DriveRoot places the object
 * and turns the screen size into canvas units with GetScaleFactor.
 */
#include "platform/ui/Canvas.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI
{

REGISTER_COMPONENT(Canvas);

const char* ToString(CanvasMode _Mode)
{
    switch (_Mode)
    {
    case CanvasMode::ScreenSpace:
        return "ScreenSpace";
    case CanvasMode::WorldSpace:
        return "WorldSpace";
    }
    return "?";
}

void Canvas::Reflect(Reflector& _R)
{
    _R.Field("m_Mode", m_Mode);
    _R.Field("m_ReferenceResolution", m_ReferenceResolution);
    _R.Field("m_MatchWidthOrHeight", m_MatchWidthOrHeight);
    _R.Field("m_SortOrder", m_SortOrder);
}

std::string Canvas::Validate() const
{
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(m_ReferenceResolution.x > 0.f && m_ReferenceResolution.y > 0.f))
        return "m_ReferenceResolution must be positive";
    if (!(m_MatchWidthOrHeight >= 0.f && m_MatchWidthOrHeight <= 1.f))
        return "m_MatchWidthOrHeight must be between 0 and 1";
    return {};
}

void Canvas::Awake()
{
    UIRect* rect = GetComponent<UIRect>();
    if (!rect)
        rect = GetGameObject()->AddComponent<UIRect>();
    rect->SetDrivingCanvas(this);
}

void Canvas::OnEnable()
{
    detail::AddCanvas(this);
}

void Canvas::OnDisable()
{
    detail::RemoveCanvas(this);
}

void Canvas::SetMode(CanvasMode _Mode)
{
    m_Mode = _Mode;
    // The root's size and pose now come from elsewhere.
    if (UIRect* rect = GetRect())
        rect->SetDrivingCanvas(this);
}

void Canvas::SetMatchWidthOrHeight(float _Match)
{
    // The finite test must come first, since std::clamp would let NaN through.
    if (detail::AcceptFinite(*this, "m_MatchWidthOrHeight", {_Match}))
        m_MatchWidthOrHeight = std::clamp(_Match, 0.f, 1.f);
}

void Canvas::SetReferenceResolution(const glm::vec2& _Resolution)
{
    if (detail::AcceptFinite(*this, "m_ReferenceResolution", {_Resolution.x, _Resolution.y}) &&
        _Resolution.x > 0.f && _Resolution.y > 0.f)
        m_ReferenceResolution = _Resolution;
}

UIRect* Canvas::GetRect() const
{
    return GetComponent<UIRect>();
}

float Canvas::GetScaleFactor() const
{
    if (m_Mode == CanvasMode::WorldSpace)
        return 1.f;
    const glm::vec2 screen = Input::GetScreenSize();
    // Without a screen size the logarithm would give minus infinity and a scale of 0, by which
    // DriveRoot would divide.
    if (screen.x <= 0.f || screen.y <= 0.f)
        return 1.f;
    // Blend in log space, so matching halfway between a wide and a tall screen is symmetric.
    const float logWidth = std::log2(screen.x / m_ReferenceResolution.x);
    // A 2160x1920 screen against 1080x1920 gives logs 1 and 0; a match of 0.5 blends them to 0.5,
    // a scale of about 1.41, while 0 gives 2 and 1 gives 1.
    const float logHeight = std::log2(screen.y / m_ReferenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m_MatchWidthOrHeight);
}

// Disabled canvases above do not count, so an inner canvas becomes a root while its outer one is
// off.
bool Canvas::IsRoot() const
{
    for (const GameObject* o = GetGameObject()->GetParent(); o; o = o->GetParent())
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsEnabled())
            return false;
    return true;
}

glm::vec2 Canvas::DriveRoot()
{
    const glm::vec2 screen = glm::max(Input::GetScreenSize(), glm::vec2(1.f));
    const float scale = GetScaleFactor();
    GameObject* object = GetGameObject();
    // The object sits at its pivot, so the rectangle's corner falls on pixel (0, 0): pivot (0.5,
    // 0.5) on 1080x1920 gives (540, 960).
    const glm::vec3 position(screen * GetRect()->GetPivot(), 0.f);
    if (object->GetPosition() != position)
        object->SetPosition(position);
    if (object->GetLocalRotation() != glm::quat(1.f, 0.f, 0.f, 0.f))
        object->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (object->GetLocalScale() != glm::vec3(scale))
        object->SetLocalScale(glm::vec3(scale));
    return screen / scale;
}

} // namespace Engine::UI
