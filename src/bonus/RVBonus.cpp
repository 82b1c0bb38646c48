/*
 * Takes one offer from landing to its end, steered by its passive, entered, destroying and timeout
 * flags. Stepping on or off replaces the running button fade with the opposite one, and a timeout
 * replaces it with the shrink. A watched video hands the offer to the BonusManager and then
 * destroys it. Awake comes first, as it finds the manager and takes the timeout from the bonus
 * data.
 */
#include "bonus/RVBonus.h"

#include "bonus/AdManager.h"
#include "bonus/BonusManager.h"
#include "bonus/RVBonusData.h"
#include "camera/FollowCamera.h"
#include "camera/Pulse.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "services/TrackerLinks.h"

#include <nlohmann/json.hpp>

#include <cmath>

REGISTER_COMPONENT(RVBonus);

using namespace Engine;

// These names are the keys of the authored JSON, so renaming one here cuts off the templates that
// use it.
void RVBonus::Reflect(Reflector& _R)
{
    _R.Field("m_Data", m_Data);
    _R.Field("m_RVButtonGroup", m_RVButtonGroup);
    _R.Field("m_RVButtonPulse", m_RVButtonPulse);
    _R.Field("m_RVButtonFollowCam", m_RVButtonFollowCam);
    _R.Field("m_RVButton", m_RVButton);
    _R.Field("m_BonusIcon", m_BonusIcon);
    _R.Field("m_UILocalPos", m_UILocalPos);
    _R.Field("m_UIOffsets", m_UIOffsets);
}

void RVBonus::Awake()
{
    m_BonusManager = BonusManager::Instance();
    m_TrackingManager = FindObjectOfType<IRVTracker>();
    if (UI::FadeGroup* group = m_RVButtonGroup.Get())
    {
        // Opacity is separate from input, so a button that starts invisible also has its input
        // switched off.
        group->SetAlpha(0.f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    if (FollowCamera* follow = m_RVButtonFollowCam.Get())
        follow->Init(m_UILocalPos, m_UIOffsets);
    if (UI::Button* button = m_RVButton.Get())
        m_ButtonSubscription = button->onClick.Subscribe([this] { OnRVButton(); });
    if (UI::Image* icon = m_BonusIcon.Get(); icon && m_Data && !m_Data->m_Icon.empty())
        icon->SetSprite(m_Data->m_Icon);
    // Copied from the shared asset so that KeepUntilTaken can change this offer alone.
    m_HasTimeout = m_Data && m_Data->m_HasTimeout;
    if (m_HasTimeout)
        m_RemainingTime = m_Data->m_Timeout;
}

void RVBonus::Update()
{
    // Standing on the offer pauses the countdown without resetting it: 5 s left on arrival are 5 s
    // left on leaving. The flight in is not excluded, so it uses up some of the timeout.
    if (m_IsDestroying || m_PlayerIsOnBonus || !m_HasTimeout)
        return;
    m_RemainingTime -= Time::Delta();
    if (m_RemainingTime <= 0.f)
    {
        StopAllSequences();
        StartSequence(Disappear());
    }
}

Sequence RVBonus::Disappear()
{
    // Set before the first wait, because OnEnter, OnExit and Update test it. Without it they would
    // stop this sequence halfway and the Destroy at its end would not be reached.
    m_IsDestroying = true;
    GameObject* self = GetGameObject();
    const glm::vec3 scale = self->GetLocalScale();
    co_await Tween(c_DisappearDuration, [self, scale](float _T)
                   { self->SetLocalScale(glm::mix(scale, 0.01f * scale, Clamp01(_T))); });
    Destroy(self);
}

void RVBonus::OnEnter()
{
    if (m_IsDestroying || m_IsPassive)
        return;
    m_PlayerIsOnBonus = true;
    if (IRVTracker* tracker = m_TrackingManager.Get(); tracker && m_Data)
        tracker->SuggestRV(m_Data->m_RVName);
    // The previous fade must stop first, or two of them would write the same opacity.
    StopAllSequences();
    StartSequence(ButtonDisplay(true));
}

void RVBonus::OnExit()
{
    if (m_IsDestroying || m_IsPassive)
        return;
    m_PlayerIsOnBonus = false;
    StopAllSequences();
    StartSequence(ButtonDisplay(false));
}

Sequence RVBonus::ButtonDisplay(bool _Show)
{
    UI::FadeGroup* group = m_RVButtonGroup.Get();
    if (group)
    {
        // Input switches at once, not at the end of the fade, so a button fading out can no longer
        // be pressed.
        group->SetInteractable(_Show);
        group->SetBlocksRaycasts(_Show);
    }
    if (Pulse* pulse = m_RVButtonPulse.Get(); pulse && _Show)
    {
        pulse->StopPulse(); // one loop, however often the astronaut comes back
        pulse->PlayPulse();
    }
    if (!group)
        co_return;
    // From where the last fade left it, at the full fade's pace.
    const float from = group->GetAlpha();
    const float to = _Show ? 1.f : 0.f;
    const Ref<UI::FadeGroup> ref(group);
    // Leaving when the button is at 0.5 gives a fade of 0.1 s, half of the full 0.2 s.
    co_await Tween(c_ButtonFadeDuration * std::abs(to - from),
                   [ref, from, to](float _T)
                   {
                       if (UI::FadeGroup* fade = ref.Get())
                           fade->SetAlpha(Lerp(from, to, _T));
                   });
    // The pulse goes on until the fade-out is complete. If the astronaut returns earlier, this
    // sequence is stopped before getting here, which is why showing stops the old pulse before
    // playing a new one.
    if (Pulse* pulse = m_RVButtonPulse.Get(); pulse && !_Show)
        pulse->StopPulse();
}

void RVBonus::OnRVButton()
{
    if (!m_Data)
        return;
    AdManager* ads = AdManager::Instance();
    if (!ads)
    {
        Log::Warning("[RVBonus] no advert manager: the video of " + m_Data->m_RVName + " cannot play");
        return;
    }
    ads->ShowRV(
        m_Data->m_RVName, [this] { OnRVDisplayed(); }, [this] { OnRVFailed(); }, this);
}

void RVBonus::OnRVDisplayed()
{
    // The manager reads the offer's data and position, so this has to come before the Destroy.
    if (BonusManager* manager = m_BonusManager.Get())
        manager->ActivateBonus(this);
    onBonusActivated.Invoke();
    Destroy(GetGameObject());
}

const char* RVBonus::GetStateKind() const
{
    return TypeNameOf(*this).c_str();
}

void RVBonus::WriteState(nlohmann::json& _Entry) const
{
    _Entry["bonus"] = m_Data ? nlohmann::json(m_Data->m_BonusKey) : nlohmann::json(nullptr);
    // The flags can overlap, so the order decides: disappearing hides appearing, which hides
    // entered.
    _Entry["state"] = m_IsDestroying      ? "disappearing"
                      : m_IsPassive       ? "appearing"
                      : m_PlayerIsOnBonus ? "entered"
                                          : "idle";
    // The video can be asked for now: the button is up.
    _Entry["available"] = !m_IsDestroying && !m_IsPassive && m_PlayerIsOnBonus;
    _Entry["timeLeft"] = m_HasTimeout ? nlohmann::json(m_RemainingTime) : nullptr;
}
