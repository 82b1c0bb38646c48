/*
 * Lets a pack drift for a limited time and turns a touch on it into the currency-pack popup. Play
 * picks the anchor, places the pack under its parent and starts the Drift sequence, which moves it
 * each frame and destroys it when the time is up. Meanwhile Update tests pointer presses against
 * the trigger and can end the pack sooner. Before Play, touches are ignored because m_IsPlaying is
 * still false.
 */
#include "bonus/BonusCurrencyPack.h"

#include "bonus/BonusLinks.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Colliders.h"
#include "platform/render/scene/Camera.h"

REGISTER_COMPONENT(BonusCurrencyPack);

using namespace Engine;

void BonusCurrencyPack::Anchor::Reflect(Reflector& _R)
{
    _R.Field("m_Offset", m_Offset);
    _R.Field("m_Direction", m_Direction);
}

void BonusCurrencyPack::Reflect(Reflector& _R)
{
    _R.Field("m_Anchors", m_Anchors);
    _R.Field("m_TouchTrigger", m_TouchTrigger);
    _R.Field("m_AvailabilityDuration", m_AvailabilityDuration);
    _R.Field("m_FXTr", m_FXTr);
}

std::string BonusCurrencyPack::Validate() const
{
    if (m_Anchors.empty())
        return "m_Anchors: a currency pack needs at least one anchor to start from";
    return {};
}

void BonusCurrencyPack::Play(GameObject* _Parent)
{
    // Without anchors nothing starts: the pack is not moved to the parent and IsPlaying() stays
    // false.
    if (m_Anchors.empty())
        return;
    m_IsPlaying = true;
    m_PickedAnchor = m_Anchors[size_t(Random::Range(0, int32_t(m_Anchors.size())))];
    GameObject* self = GetGameObject();
    self->SetParent(_Parent);
    self->SetLocalPosition(m_PickedAnchor.m_Offset);
    self->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    StartSequence(Drift());
}

Sequence BonusCurrencyPack::Drift()
{
    GameObject* self = GetGameObject();
    // A zero direction cannot be normalized, so a pack that stands still leaves its effect's
    // rotation as it was.
    if (GameObject* fx = m_FXTr.Get(); fx && glm::length(m_PickedAnchor.m_Direction) > 1e-6f)
        fx->SetRotation(LookRotation(glm::normalize(m_PickedAnchor.m_Direction)));
    co_await Tween(m_AvailabilityDuration,
                   [this, self](float)
                   {
                       // Against the parent's turns, so the drift keeps its heading on screen.
                       self->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
                       // Steps add up from the anchor's offset: starting at x = -6 with 1.5 per
                       // second for 8 seconds, the pack ends near x = 6.
                       self->SetLocalPosition(self->GetLocalPosition() +
                                              m_PickedAnchor.m_Direction * Time::Delta());
                   });
    Destroy(self);
}

void BonusCurrencyPack::Update()
{
    const Collider* trigger = m_TouchTrigger.Get();
    const Camera* camera = Camera::GetMain();
    if (!m_IsPlaying || !trigger || !camera || !Input::GetPointerDown())
        return;
    const Ray ray = camera->ScreenPointToRay(Input::GetPointerPosition());
    // Only the trigger's own layer is tested, so objects on other layers do not block the touch;
    // another collider hit first on that layer does.
    const auto hit = Physics::Raycast(ray.m_Origin, ray.m_Direction, c_TouchDistance,
                                      Layers::Mask(trigger->GetGameObject()->GetLayer()));
    if (!hit || hit->collider != trigger)
        return;
    if (ICurrencyPackPopup* popup = FindObjectOfType<ICurrencyPackPopup>())
        popup->ShowPopup();
    // The pack goes even when no popup was found, and clearing the flag makes any further press do
    // nothing.
    m_IsPlaying = false;
    Destroy(GetGameObject());
}
