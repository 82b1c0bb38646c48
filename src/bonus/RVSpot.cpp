/*
 * Holds one bonus offer at a fixed place and passes its events on to the spot's kind. Awake
 * listens to the bonus manager for any bonus that starts or ends, while CreateBonus listens to the
 * spot's own offer, which reaches OnOfferTaken. When to call CreateBonus is left to the derived
 * kinds.
 */
#include "bonus/RVSpot.h"

#include "bonus/BonusManager.h"
#include "bonus/RVBonus.h"
#include "bonus/RVBonusData.h"
#include "platform/content/Reflect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <nlohmann/json.hpp>

using namespace Engine;

void RVSpot::Reflect(Reflector& _R)
{
    Revivable::Reflect(_R);
    _R.Field("m_NeedToBeRevived", m_NeedToBeRevived);
    _R.Field("m_Data", m_Data);
}

std::string RVSpot::Validate() const
{
    if (!m_Data)
        return "m_Data: a rewarded spot needs the bonus it offers";
    if (!m_Data->m_Prefab)
        return "m_Data: the bonus " + m_Data->GetPath() + " has no offer template (m_Prefab)";
    return {};
}

void RVSpot::Awake()
{
    Revivable::Awake();
    m_BonusManager = BonusManager::Instance();
    if (BonusManager* manager = m_BonusManager.Get())
        m_ManagerSubscription = manager->onBonusActivated.Subscribe(
            [this](const RVBonusData* _Bonus, glm::vec3 _Position, bool _Enabled)
            { OnBonusActivated(_Bonus, _Position, _Enabled); });
}

void RVSpot::OnDestroy()
{
    // Both handlers capture this, so neither subscription may outlive the spot.
    m_ManagerSubscription = {};
    m_BonusSubscription = {};
}

void RVSpot::CreateBonus()
{
    // A spot holds one offer at a time: while m_Bonus is set a further call does nothing, so Start
    // and Revive can both ask for one.
    if (m_Bonus || !m_Data || !m_Data->m_Prefab)
        return;
    GameObject* object = Instantiate(m_Data->m_Prefab, GetGameObject());
    // The offer sits exactly on the spot: the position and rotation of the template's root are
    // discarded.
    object->SetLocalPosition(glm::vec3(0.f));
    object->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    RVBonus* offer = object->GetComponent<RVBonus>();
    if (!offer)
    {
        Log::Error("[RVSpot] " + GetGameObject()->GetPath() + ": the offer template " +
                   m_Data->m_Prefab.GetPath() + " has no RVBonus at its root");
        // m_Bonus is still empty here, so a later call tries the template again.
        Destroy(object);
        return;
    }
    offer->KeepUntilTaken();
    m_Bonus = offer;
    m_BonusSubscription = offer->onBonusActivated.Subscribe([this] { OnOfferTaken(); });
}

RVBonus* RVSpot::GetBonus() const
{
    return m_Bonus.Get();
}

void RVSpot::OnOfferTaken()
{
    // The kinds that override this call it first, then do their own work.
    m_BonusSubscription = {};
}

const char* RVSpot::GetSpotState() const
{
    return CanOffer() ? "offering" : "waitingRevival";
}

void RVSpot::WriteState(nlohmann::json& _Entry) const
{
    Revivable::WriteState(_Entry);
    _Entry["bonus"] = m_Data ? nlohmann::json(m_Data->m_BonusKey) : nlohmann::json(nullptr);
    _Entry["state"] = GetSpotState();
    const RVBonus* offer = m_Bonus.Get();
    // An offer already on its way out counts as gone, although m_Bonus may still refer to it.
    _Entry["available"] = offer && !offer->IsDestroying();
}
