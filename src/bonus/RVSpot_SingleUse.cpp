/*
 * Offers a bonus until it is taken once, then records that in the save. Start and Revive both
 * check IsTaken before creating the offer, so a spot already used stays empty.
 */
#include "bonus/RVSpot_SingleUse.h"

#include "bonus/RVBonus.h"
#include "frame/SaveManager.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

REGISTER_COMPONENT(RVSpot_SingleUse);

// The spot's position is known once its level is built: the save is read from Start on.
void RVSpot_SingleUse::Start()
{
    if (CanOffer() && !IsTaken())
        CreateBonus();
}

void RVSpot_SingleUse::Revive(bool _Immediate)
{
    // A spot that needs no revival got its offer in Start, so reviving it adds nothing.
    RVSpot::Revive(_Immediate);
    if (m_NeedToBeRevived && !IsTaken())
        CreateBonus();
}

bool RVSpot_SingleUse::IsTaken() const
{
    // The position is part of the key, so reading and writing must use the same one. Without a
    // save manager the spot counts as not taken.
    const SaveManager* save = m_SaveManager.Get();
    return save && save->GetObjectState(c_SaveKey, GetGameObject()->GetPosition()) != 0;
}

void RVSpot_SingleUse::OnOfferTaken()
{
    RVSpot::OnOfferTaken();
    if (SaveManager* save = m_SaveManager.Get())
        save->SetObjectState(c_SaveKey, GetGameObject()->GetPosition(), 1);
    if (RVBonus* offer = m_Bonus.Get())
        Engine::Destroy(offer->GetGameObject());
}

const char* RVSpot_SingleUse::GetSpotState() const
{
    return IsTaken() ? "taken" : RVSpot::GetSpotState();
}
