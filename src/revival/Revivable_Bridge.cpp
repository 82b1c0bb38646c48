/*
 * Drives a construction animation from the payment and opens the crossing once it is complete.
 * Until then Update sets the pose from the progress each frame; afterwards Refresh fixes the final
 * pose and switches the blocker off. Refresh is reached from RefreshState without the effect and
 * from OnNeedValidated with it.
 */
#include "revival/Revivable_Bridge.h"

#include "economy/NeedCurrency.h"
#include "platform/anim/Animator.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/nav/NavComponents.h"

using namespace Engine;

REGISTER_COMPONENT(Revivable_Bridge);

void Revivable_Bridge::Reflect(Reflector& _R)
{
    Revivable_Repairable::Reflect(_R);
    _R.Field("m_Blocker", m_Blocker);
    _R.Field("m_Animator", m_Animator);
    _R.Field("m_LeftPart", m_LeftPart);
    _R.Field("m_ToActivate", m_ToActivate);
    _R.Field("m_CompletionFX", m_CompletionFX);
}

std::string Revivable_Bridge::Validate() const
{
    if (std::string problem = Revivable_Repairable::Validate(); !problem.empty())
        return problem;
    if (!m_Animator)
        return "m_Animator: the animator whose \"Construct\" state builds the bridge";
    return {};
}

void Revivable_Bridge::Awake()
{
    Revivable_Repairable::Awake();
    if (m_Animator)
        m_Animator->SetSpeed(0.f); // the payment moves it, not the clock
    if (m_LeftPart)
        m_LeftPart->SetLocalScale(glm::vec3(0.f));
    for (const Ref<GameObject>& object : m_ToActivate)
        if (object)
            object->SetActive(true);
}

void Revivable_Bridge::Update()
{
    // Progress serves as normalised time: 0.25 shows the state a quarter of the way through. The
    // test on m_IsRepaired keeps this from overwriting the finished pose.
    if (!m_IsRepaired && m_Animator && m_NeedCurrency)
        m_Animator->Play(c_ConstructState, 0, m_NeedCurrency->GetProgression());
}

void Revivable_Bridge::RefreshState()
{
    Revivable_Repairable::RefreshState();
    Refresh(false);
}

void Revivable_Bridge::OnNeedValidated()
{
    Revivable_Repairable::OnNeedValidated();
    Refresh(true);
}

void Revivable_Bridge::Refresh(bool _Celebrate)
{
    // RefreshState also runs on an unrepaired bridge, whose blocker must stay as it is.
    if (!m_IsRepaired)
        return;
    if (m_Blocker)
        m_Blocker->SetEnabled(false);
    // Set explicitly because Update no longer runs its Play once repaired, perhaps before it
    // showed the last payment.
    if (m_Animator)
        m_Animator->Play(c_ConstructState, 0, 1.f);
    if (_Celebrate && m_CompletionFX)
        Instantiate(m_CompletionFX, GetGameObject()->GetPosition(), glm::quat(1.f, 0.f, 0.f, 0.f));
}
