#include "ui/LineStack.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIRect.h"

void StackLines(Engine::UI::UIRect* _Container, float _Spacing)
{
    if (!_Container)
        return;
    float top = 0.f;
    for (Engine::GameObject* child : _Container->GetGameObject()->GetChildren())
    {
        Engine::UI::UIRect* rect = child->GetComponent<Engine::UI::UIRect>();
        if (!rect || !child->IsAlive() || !child->IsActiveSelf())
            continue;
        // Lines hang from the container's top edge by their own top edge.
        rect->SetAnchors({0.f, 1.f}, {0.f, 1.f});
        rect->SetPivot({0.f, 1.f});
        rect->SetAnchoredPosition({0.f, -top});
        top += rect->GetSizeDelta().y + _Spacing;
    }
}
