/*
 * Turns authored camera fields, the pose of the object and the size of the draw target into the
 * view structs the renderer works from. Awake and OnDestroy keep a list of live cameras, which
 * GetAll hands out and GetMain searches. GetRenderView builds on GetView and adds the mask, clear
 * settings, viewport and target. The screen size is one value shared by all cameras, used where a
 * camera has no target of its own.
 */
#include "platform/render/scene/Camera.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace Engine
{

REGISTER_COMPONENT(Camera);

namespace
{
glm::ivec2 s_ScreenSize{540, 960};

std::vector<Camera*>& All()
{
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

const char* ToString(ClearMode _Mode)
{
    switch (_Mode)
    {
    case ClearMode::ColourAndDepth:
        return "ColourAndDepth";
    case ClearMode::DepthOnly:
        return "DepthOnly";
    case ClearMode::None:
        return "None";
    }
    return "?";
}

void Camera::Reflect(Reflector& _R)
{
    _R.Field("m_FieldOfView", m_FieldOfView);
    _R.Field("m_Near", m_Near);
    _R.Field("m_Far", m_Far);
    _R.Field("m_Orthographic", m_Orthographic);
    _R.Field("m_OrthographicSize", m_OrthographicSize);
    _R.Field("m_ClearMode", m_ClearMode);
    _R.Field("m_ClearColour", m_ClearColour);
    _R.Field("m_Depth", m_Depth);
    _R.Field("m_Viewport", m_Viewport);
    // A lone "*" returns early and leaves m_CullingMask as it is, ~0u by default. Other lists
    // start from 0 and add one layer per name.
    std::vector<std::string> layers{"*"};
    _R.Field("m_CullingMask", layers);
    if (layers.size() == 1 && layers[0] == "*")
        return;
    m_CullingMask = 0;
    for (const std::string& name : layers)
    {
        int layer = Layers::Get(name);
        if (layer < 0)
            _R.Fail("no room for the layer '" + name + "' (32 layers at most)");
        m_CullingMask |= Layers::Mask(layer);
    }
}

void Camera::Awake()
{
    All().push_back(this);
}

void Camera::OnDestroy()
{
    std::erase(All(), this);
}

// This is the live list, not a copy: a camera waking or being destroyed during a walk over it
// invalidates the iterators.
const std::vector<Camera*>& Camera::GetAll()
{
    return All();
}

void Camera::SetScreenSize(const glm::ivec2& _Size)
{
    // At least 1 × 1, so a window reported as 0 × 0 still has a usable size.
    s_ScreenSize = glm::max(_Size, glm::ivec2(1));
}

glm::ivec2 Camera::GetScreenSize()
{
    return s_ScreenSize;
}

CameraView Camera::GetView() const
{
    const GameObject* object = GetGameObject();
    CameraView view;
    view.m_Position = object->GetPosition();
    view.m_Rotation = object->GetRotation();
    view.m_FieldOfView = m_FieldOfView;
    view.m_Near = m_Near;
    view.m_Far = m_Far;
    view.m_Orthographic = m_Orthographic;
    view.m_OrthographicSize = m_OrthographicSize;
    glm::vec2 target =
        m_Target ? glm::vec2(m_Target->GetWidth(), m_Target->GetHeight()) : glm::vec2(s_ScreenSize);
    // Only the width and height of the viewport count here, not its offset: z = 0.5, w = 1 on a
    // 540 × 960 screen gives 270 × 960. The lower bound keeps a zero-sized viewport at one pixel.
    view.m_ScreenSize = glm::max(target * glm::vec2(m_Viewport.z, m_Viewport.w), glm::vec2(1.f));
    return view;
}

RenderView Camera::GetRenderView() const
{
    RenderView view;
    view.m_Camera = GetView();
    view.m_CullingMask = m_CullingMask;
    view.m_Clear = m_ClearMode;
    view.m_ClearColour = m_ClearColour;
    view.m_Viewport = m_Viewport;
    view.m_Target = m_Target;
    return view;
}

Camera* Camera::GetMain()
{
    if (!Scene::HasCurrent())
        return nullptr;
    Scene* scene = &Scene::Current();
    Camera* best = nullptr;
    // The comparison is strict, so of several cameras with the same lowest depth the one that woke
    // first wins: depths 2, 0, 0 pick the second.
    for (Camera* camera : All())
        if (&camera->GetScene() == scene && camera->IsActiveAndEnabled() && !camera->m_Target &&
            (!best || camera->m_Depth < best->m_Depth))
            best = camera;
    return best;
}

} // namespace Engine
