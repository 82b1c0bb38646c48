/*
 * Rescales a panel with the camera's zoom factor and finishes the creation of panels from
 * templates. Place is the part of CreatePanel that does not depend on the panel's type.
 */
#include "camera/FollowCameraPanel.h"

#include "camera/MainCamera.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace Engine;

bool FollowCameraPanel::Place(GameObject* _Object, FollowCameraPanel* _Panel, const TemplateRef& _Template,
                              const glm::vec3& _LocalPos, const glm::vec2& _UIOffsets, const char* _Kind)
{
    if (!_Panel)
    {
        // The log names the parent, since the instance itself is about to be destroyed.
        const GameObject* owner = _Object->GetParent() ? _Object->GetParent() : _Object;
        Log::Error(owner->GetPath() + ": the panel template " + _Template.GetPath() + " has no " + _Kind);
        Engine::Destroy(_Object);
        return false;
    }
    _Object->SetLocalPosition(glm::vec3(0.f));
    _Panel->Init(_LocalPos, _UIOffsets);
    return true;
}

void FollowCameraPanel::Awake()
{
    FollowCamera::Awake();
    // Kept as the fixed reference: each zoom step multiplies this scale, not the current one, so
    // steps do not compound.
    m_BaseScale = GetGameObject()->GetLocalScale();
    if (MainCamera* camera = MainCamera::Instance())
        m_ZoomSubscription =
            camera->onZoomFactorChanged.Subscribe([this](float _Factor) { OnZoomFactorChanged(_Factor); });
}

void FollowCameraPanel::OnZoomFactorChanged(float _ZoomFactor)
{
    // With a base scale of 2 and a factor of 3 the local scale becomes 6; under an unscaled
    // parent, an offset of 0.5 then shifts the panel by 3 units.
    GetGameObject()->SetLocalScale(m_BaseScale * _ZoomFactor);
    // The screen offsets scale with the panel: place it again at its new size.
    Refresh();
}
