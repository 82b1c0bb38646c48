/*
 * Switches the bag, its trail and the pickaxe effect on and off from the bonus manager's events.
 * Awake hides all three and subscribes; OnBonusActivated then picks the objects by bonus key.
 */
#include "player/PlayerBag.h"

#include "bonus/BonusManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

using namespace Engine;

REGISTER_COMPONENT(PlayerBag);

namespace
{
// An unassigned object is skipped, so a bag can be authored without some of its parts.
void Show(const Ref<GameObject>& _Object, bool _Shown)
{
    if (GameObject* object = _Object.Get())
        object->SetActive(_Shown);
}
} // namespace

void PlayerBag::Reflect(Reflector& _R)
{
    _R.Field("m_BagModel", m_BagModel);
    _R.Field("m_PickUpFX", m_PickUpFX);
    _R.Field("m_BagTrailFX", m_BagTrailFX);
    _R.Field("m_PickAxeFX", m_PickAxeFX);
}

void PlayerBag::Awake()
{
    Show(m_BagTrailFX, false);
    Show(m_PickAxeFX, false);
    Show(m_BagModel, false);
    // Without a BonusManager nothing is subscribed and the parts stay hidden.
    if (BonusManager* bonus = BonusManager::Instance())
        m_BonusSubscription =
            bonus->onBonusActivated.Subscribe([this](const RVBonusData* _Bonus, glm::vec3, bool _Enabled)
                                              { OnBonusActivated(_Bonus, _Enabled); });
}

void PlayerBag::OnBonusActivated(const RVBonusData* _Bonus, bool _Enabled)
{
    // Runs before the null check, so the effect also plays for an event without bonus data, and
    // when a bonus ends as well as when it starts.
    if (m_PickUpFX)
        Instantiate(m_PickUpFX, GetGameObject()->GetPosition(), glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!_Bonus)
        return;
    if (_Bonus->m_BonusKey == "BagTimed")
    {
        Show(m_BagModel, _Enabled);
        Show(m_BagTrailFX, _Enabled);
    }
    else if (_Bonus->m_BonusKey == "GrindTimed")
        Show(m_PickAxeFX, _Enabled);
}
