#include "oxygen/CircleCamera.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/render/scene/Camera.h"

REGISTER_COMPONENT(CircleCamera);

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
    m_IsDirty = false;
    if (Engine::Camera* camera = m_Camera.Get())
        camera->RenderOnce();
}
