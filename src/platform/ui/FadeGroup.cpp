#include "platform/ui/FadeGroup.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/ui/CanvasWalk.h"

#include <algorithm>
#include <typeinfo>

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
    // Every button asks this each frame, up its whole branch: FadeGroup is final, so comparing the
    // exact type finds it at a fraction of what a dynamic_cast of every component costs.
    for (const GameObject* o = &_Object; o; o = o->GetParent())
        for (const auto& owned : o->GetAllComponents())
            if (const Component& c = *owned; typeid(c) == typeid(FadeGroup) && c.IsAlive() && c.IsEnabled())
                state.Apply(static_cast<const FadeGroup&>(c));
    return state;
}

} // namespace Engine::UI
