// RVBonusData: one kind of bonus that a rewarded video buys; listeners recognise it by m_BonusKey
// ("Chest", "BagUpgrade", "SuitTimed", "GrindTimed", "BagTimed", "ProductionTimed"). The assets live
// in the content folder assets/Bonuses. A timed bonus lasts m_Duration seconds once taken; an offer
// of a bonus with a timeout disappears after m_Timeout seconds in the world.
//
// The run-time state lives on the shared asset, so every offer of one bonus sees it: AVAILABLE,
// WAITING (a grind offer was made lately: no other for m_RemainingTime) or ACTIVE (a timed bonus
// runs). The bonus manager sets every bonus of the folder back to AVAILABLE when a scene starts.
#pragma once

#include "platform/content/Content.h"

#include <string>
#include <vector>

class RVBonusData : public Engine::DataAsset
{
public:
    static constexpr const char* c_BonusesFolder = "Bonuses";

    enum class State
    {
        AVAILABLE = 0,
        WAITING = 1,
        ACTIVE = 2
    };

    // Authored.
    std::string m_BonusKey;
    std::string m_Desc;   // the HUD line's text
    std::string m_RVName; // the rewarded-video placement
    std::string m_Icon;   // sprite name, for the offer and the HUD line
    bool m_IsTimed = false;
    float m_Duration = 0.f;
    bool m_HasTimeout = false;
    float m_Timeout = 0.f;
    Engine::TemplateRef m_Prefab; // the world offer (an RVBonus)

    // Every bonus of the folder, by file name; none when the content has no such folder.
    static std::vector<const RVBonusData*> LoadAll();

    void Activate() const { m_State = State::ACTIVE; }
    void Deactivate() const { m_State = State::AVAILABLE; }
    State GetState() const { return m_State; }
    float GetRemainingTime() const { return m_RemainingTime; }
    void SetWaiting(float _Delay) const;
    // Counts the wait down; AVAILABLE again once it is used up.
    void WaitingLoop(float _Delta) const;

    void Reflect(Engine::Reflector& _R) override;
    void OnLoaded() override;

protected:
    // Stops loading with a message naming the asset and the field.
    [[noreturn]] void Fail(const std::string& _What) const;

private:
    mutable State m_State = State::AVAILABLE;
    mutable float m_RemainingTime = 0.f;
};

const char* ToString(RVBonusData::State _State);
