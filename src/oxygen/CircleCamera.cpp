/*
 * Renders a camera on demand. SetAllDirty flags the enabled instances of one scene, and LateUpdate
 * turns the flag into one RenderOnce, however often it was set in that frame.
 */
#include "oxygen/CircleCamera.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/render/scene/Camera.h"

REGISTER_COMPONENT(CircleCamera);

namespace
{
// Non-owning pointers from all scenes together, hence the scene check in SetAllDirty. OnDisable
// must remove an instance before it dies.
std::vector<CircleCamera*> s_Enabled;
}

void CircleCamera::SetAllDirty(const Engine::Scene& _Scene)
{
    for (CircleCamera* camera : s_Enabled)
        if (&camera->GetScene() == &_Scene)
            camera->SetDirty();
}

void CircleCamera::OnEnable()
{
    s_Enabled.push_back(this);
}

void CircleCamera::OnDisable()
{
    std::erase(s_Enabled, this);
}

void CircleCamera::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Camera", m_Camera);
}

std::string CircleCamera::Validate() const
{
    if (!m_Camera)
        return "m_Camera: a circle camera needs the camera it renders with";
    return {};
}

void CircleCamera::Awake()
{
    if (Engine::Camera* camera = m_Camera.Get())
        camera->SetEnabled(false);
}

void CircleCamera::LateUpdate()
{
    if (!m_IsDirty)
        return;
    // Cleared before rendering, so a request made during the render stays for the next LateUpdate.
    m_IsDirty = false;
    if (Engine::Camera* camera = m_Camera.Get())
        camera->RenderOnce();
}
