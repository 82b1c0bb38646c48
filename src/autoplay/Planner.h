// Planner: chooses the self-playing player's next intention from what a player sees — the state
// dump's phase, buttons, panels, goal and its target, and the positions of the world's objects. It
// plays as a person would: presses PLAY, follows the running goal (harvests and carries what its
// need lacks, feeding the converters that make it, pays by standing in the need zone), sells a full
// bag at the desk, goes back to the air before the suit runs out, buys an upgrade at the desk, takes
// a rewarded offer now and then, fights when a goal asks for it, and presses on through the launch
// and the planet map.
#pragma once

#include "autoplay/Intention.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace Autoplay
{

// What the planner keeps between its choices (a person's short memory).
struct Memory
{
    bool m_Breathing = false;  // on the way back to the air, until the suit is full again
    bool m_DeskBought = false; // this desk visit bought its upgrade: close the desk
    bool m_DeskSold = false;   // this desk visit sold what was carried
    bool m_DeskWasOpen = false;
    bool m_SellAll = false; // a full bag stopped a pick-up: on to the desk to sell it all
    int m_DeskVisits = 0;
    double m_LastOffer = -1e9;            // game time of the last rewarded offer taken (or given up)
    double m_OfferArrived = -1.0;         // game time the player came to stand on an offer
    double m_LastVideo = -1e9;            // game time a rewarded video was last asked for
    int m_Carried = 0;                    // everything carried, at m_CarriedSince
    double m_CarriedSince = 0.0;          // game time the carried total last changed
    double m_GrindWaitSince = -1.0;       // game time it stood at a node that did not start grinding
    int m_GrindSide = 0;                  // quarter turns round the node from the side that failed first
    glm::vec3 m_GrindFrom{1.f, 0.f, 0.f}; // that side: from the node towards where it stood
};

// Answers whether the astronaut can walk from one point to another (the navigation mesh).
using Reachable = std::function<bool(const glm::vec3& _From, const glm::vec3& _To)>;

// The next intention for the dump _State; updates _Memory.
Intention Plan(const nlohmann::json& _State, Memory& _Memory, const Reachable& _Reachable);

// Below this share of a full suit, out of the air, the player turns back to breathe.
constexpr float c_BreatheBelow = 0.5f;
// Seconds between two rewarded offers taken.
constexpr double c_OfferEvery = 120.0;
// Standing at a source this long with the carried total unchanged: the bag is full.
constexpr double c_FullBagAfter = 6.0;

} // namespace Autoplay
