// FollowCameraPanel: a camera-facing panel that keeps its size on screen while the camera zooms. The
// scale it was created with is its size at zoom factor 1; at factor f it is drawn f times as large,
// so a zoomed-out camera still reads it as before. The world panels (currency, stock, upgrade) are
// kinds of it, created by their owners from a template.
#pragma once

#include "camera/FollowCamera.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"

class FollowCameraPanel : public FollowCamera
{
public:
    const glm::vec3& GetBaseScale() const { return m_BaseScale; }

    void Awake() override;

protected:
    // An instance of _Template as a child of _Owner at local zero, placed with FollowCamera::Init; null
    // without a template, and (logged, the instance destroyed) when its root has no T, named _Kind.
    template <class T>
    static T* CreatePanel(const Engine::TemplateRef& _Template, Engine::GameObject* _Owner,
                          const glm::vec3& _LocalPos, const glm::vec2& _UIOffsets, const char* _Kind)
    {
        if (!_Template)
            return nullptr;
        Engine::GameObject* object = Engine::Instantiate(_Template, _Owner);
        T* panel = object->GetComponent<T>();
        return Place(object, panel, _Template, _LocalPos, _UIOffsets, _Kind) ? panel : nullptr;
    }

private:
    static bool Place(Engine::GameObject* _Object, FollowCameraPanel* _Panel,
                      const Engine::TemplateRef& _Template, const glm::vec3& _LocalPos,
                      const glm::vec2& _UIOffsets, const char* _Kind);
    void OnZoomFactorChanged(float _ZoomFactor);

    glm::vec3 m_BaseScale{1.f};
    Engine::Subscription m_ZoomSubscription;
};
