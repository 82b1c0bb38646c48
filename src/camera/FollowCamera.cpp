/*
 * Turns a world panel to the main camera's in-game angle and shifts it along that angle's right
 * and up axes. Awake reads the angle once and derives both axes; Refresh then places the panel
 * from the stored local position and offsets. Init has to come after Awake, which overwrites the
 * local position.
 */
#include "camera/FollowCamera.h"

#include "camera/MainCamera.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"

REGISTER_COMPONENT(FollowCamera);

using namespace Engine;

void FollowCamera::Reflect(Reflector& _R)
{
    _R.Field("m_RefreshOnUpdate", m_RefreshOnUpdate);
}

void FollowCamera::Awake()
{
    // A panel nobody initialises keeps the place it was authored at.
    m_LocalPos = GetGameObject()->GetLocalPosition();
    m_MainCamera = MainCamera::Instance();
    if (MainCamera* camera = m_MainCamera.Get())
    {
        m_CameraRot = EulerDegrees(camera->m_InGameRot);
        m_ZoomSubscription = camera->onZoomFactorChanged.Subscribe([this](float _Factor)
                                                                   { OnCameraZoomFactorChanged(_Factor); });
    }
    // Without a main camera the rotation stays identity, so the offsets run along world X and Y.
    m_CrossUp = m_CameraRot * glm::vec3(0, 1, 0);
    m_CrossRight = m_CameraRot * glm::vec3(1, 0, 0);
}

void FollowCamera::Start()
{
    Refresh();
}

void FollowCamera::Update()
{
    if (m_RefreshOnUpdate)
        Refresh();
}

void FollowCamera::Init(const glm::vec3& _LocalPos, const glm::vec2& _UIOffsets)
{
    m_LocalPos = _LocalPos;
    m_UIOffsets = _UIOffsets;
    Refresh();
}

void FollowCamera::Refresh()
{
    GameObject* self = GetGameObject();
    // Going back to the stored local position first keeps the offsets from adding up over repeated
    // refreshes. With a world scale of 2 and offsets (0.5, 1), the panel then moves 1 unit right
    // and 2 up.
    self->SetLocalPosition(m_LocalPos);
    glm::vec3 scale = self->GetLossyScale();
    self->SetPosition(self->GetPosition() + m_CrossRight * scale.x * m_UIOffsets.x +
                      m_CrossUp * scale.y * m_UIOffsets.y);
    self->SetRotation(m_CameraRot);
}

void FollowCamera::OnCameraZoomFactorChanged(float)
{
    Refresh();
}
