#include "platform/ui/FadeGroup.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/ui/CanvasWalk.h"

#include <algorithm>

namespace Engine::UI
{

REGISTER_COMPONENT(FadeGroup);

void FadeGroup::Reflect(Reflector& _R)
{
    _R.Field("m_Alpha", m_Alpha);
    _R.Field("m_Interactable", m_Interactable);
    _R.Field("m_BlocksRaycasts", m_BlocksRaycasts);
}

std::string FadeGroup::Validate() const
{
    return m_Alpha >= 0.f && m_Alpha <= 1.f ? std::string() : "m_Alpha must be between 0 and 1";
}

void FadeGroup::SetAlpha(float _Alpha)
{
    if (detail::AcceptFinite(*this, "m_Alpha", {_Alpha}))
        m_Alpha = std::clamp(_Alpha, 0.f, 1.f);
}

GroupState GetGroupState(const GameObject& _Object)
{
    GroupState state;
    for (const GameObject* o = &_Object; o; o = o->GetParent())
        for (const auto& c : o->GetAllComponents())
            if (const auto* group = dynamic_cast<const FadeGroup*>(c.get());
                group && group->IsAlive() && group->IsEnabled())
                state.Apply(*group);
    return state;
}

} // namespace Engine::UI
