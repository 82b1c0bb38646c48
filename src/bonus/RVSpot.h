// RVSpot: a fixed place of the level that holds a bonus offer (an instance of its bonus's offer
// template, at the spot). A spot that needs revival offers only once an oxygen circle revived it.
// Its kinds decide when an offer comes back: never (RVSpot_SingleUse) or after a delay (RVSpot_Timed).
// A spot's offer stays until it is taken, even of a bonus whose offers time out: a spot whose offer
// timed out would have stood empty for the rest of the game.
//
//   {"type": "RVSpot_Timed", "m_Data": "Bonuses/SuitTimed", "m_NeedToBeRevived": true,
//    "m_DelayBeforeReappear": 60}
#pragma once

#include "revival/Revivable.h"

#include <glm/glm.hpp>

class BonusManager;
class RVBonus;
class RVBonusData;

class RVSpot : public Revivable
{
public:
    // Authored.
    bool m_NeedToBeRevived = false;
    const RVBonusData* m_Data = nullptr;

    // Places a new offer at the spot.
    void CreateBonus();
    RVBonus* GetBonus() const;

    // --- IStateObject: adds "bonus", "state", "available" --------------------------------------------
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void OnDestroy() override;

protected:
    // The manager's event: any bonus started or ended, from any offer.
    virtual void OnBonusActivated(const RVBonusData* /*_Bonus*/, glm::vec3 /*_Position*/, bool /*_Enabled*/)
    {
    }
    // This spot's offer was taken.
    virtual void OnOfferTaken();
    // "waitingRevival", "offering", or the kind's own word.
    virtual const char* GetSpotState() const;
    // Offering is due now: revived, or no revival needed.
    bool CanOffer() const { return !m_NeedToBeRevived || m_IsRevived; }

    Engine::Ref<RVBonus> m_Bonus;
    Engine::Ref<BonusManager> m_BonusManager;

private:
    Engine::Subscription m_ManagerSubscription;
    Engine::Subscription m_BonusSubscription;
};
