#include "autoplay/Planner.h"

#include "autoplay/Json.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>
#include <limits>

namespace Autoplay
{
namespace
{
using nlohmann::json;

constexpr float c_Far = std::numeric_limits<float>::max();
// Upgrades worth buying, in the order they help most: speed shortens every trip, a larger bag fewer
// of them, more life longer ones.
constexpr std::array<const char*, 4> c_Upgrades = {"Speed", "Stacking", "Life", "Grinding"};
// Popups in the way of play, by the button that sends them away.
constexpr std::array<const char*, 3> c_Dismiss = {"PackIgnoreButton", "LaterButton", "SurveyCloseButton"};
// Where to stand to shoot an enemy: inside the gun's range, not on top of it.
constexpr float c_FightDistance = 4.f;
// An offer this near is worth the detour; standing this near it is standing on it, and its button
// shows within this many seconds.
constexpr float c_OfferNear = 5.f;
constexpr float c_MachineReach = 3.f;    // near enough to a machine to use its panel
constexpr float c_ExtractorReach = 1.6f; // inside an extractor's pick-up trigger, clear of its blocker
constexpr float c_OfferReach = 0.3f;
constexpr double c_OfferPatience = 2.0;
// A card showing this soon (game seconds) after a video was asked for is that video.
constexpr double c_VideoAsked = 1.0;
// Where to stand to grind a node: against it, on the side the astronaut comes from.
constexpr float c_GrindDistance = 0.8f;
constexpr float c_GrindArrived = 0.35f;  // near enough to the stand spot
constexpr double c_GrindSideAfter = 2.0; // seconds standing without grinding before another side

glm::vec3 Vec(const json& _Value)
{
    if (!_Value.is_array() || _Value.size() < 3)
        return glm::vec3(0.f);
    return {_Value[0].get<float>(), _Value[1].get<float>(), _Value[2].get<float>()};
}

float Flat(const glm::vec3& _A, const glm::vec3& _B)
{
    return std::hypot(_A.x - _B.x, _A.z - _B.z);
}

int Int(const json& _Object, const char* _Key)
{
    const auto it = _Object.find(_Key);
    return it != _Object.end() && it->is_number() ? it->get<int>() : 0;
}

bool Is(const json& _Object, const char* _Key, const json& _Value)
{
    const auto it = _Object.find(_Key);
    return it != _Object.end() && *it == _Value;
}

Intention Press(const std::string& _Button, const std::string& _State)
{
    Intention i;
    i.m_Act = Intention::Act::Click;
    i.m_Button = _Button;
    i.m_State = _State;
    return i;
}

Intention Wait(const std::string& _State, const std::string& _About = {})
{
    Intention i;
    i.m_State = _State;
    i.m_About = _About;
    return i;
}

Intention Go(const glm::vec3& _Target, const std::string& _State, const std::string& _About,
             float _Reach = 0.3f)
{
    Intention i;
    i.m_Act = Intention::Act::Go;
    i.m_Target = _Target;
    i.m_State = _State;
    i.m_About = _About;
    i.m_Reach = _Reach;
    return i;
}

// One choice: the dump, the player's position and the memory at hand.
class Choice
{
public:
    Choice(const json& _State, Memory& _Memory, const Reachable& _Reachable)
        : m_State(_State), m_Memory(_Memory), m_Reachable(_Reachable), m_Buttons(Field(_State, "buttons")),
          m_Time(_State.value("time", 0.0))
    {
        const json& player = Field(_State, "player");
        m_Position = Vec(player.value("position", json()));
        m_PlayerState = Text(player, "state");
        const float base = player.value("lifeBase", 1.f);
        m_Life = base > 0.f ? player.value("life", base) / base : 1.f;
        for (const auto& [currency, amount] : Field(_State, "stack").items())
            m_CarriedTotal += amount.is_number() ? amount.get<int>() : 0;
    }

    Intention Next()
    {
        const std::string phase = Text(m_State, "phase");
        if (phase == "MAIN_MENU")
            return Shown("PlayButton") ? Press("PlayButton", "play") : Wait("play");
        if (phase == "META_VIEW")
            return Shown("ContinueButton") ? Press("ContinueButton", "continue") : Wait("continue");
        if (phase == "WAITING_TO_LAUNCH" || phase == "LAUNCH")
            return Wait("launch");
        if (phase != "GAME")
            return Wait("wait");
        RememberCarried();
        if (const json& desk = m_State.value("desk", json()); desk.is_object() && desk.value("open", false))
            return AtDesk();
        m_Memory.m_DeskWasOpen = false;
        if (Shown("AdCloseButton"))
            return Advert();
        for (const char* button : c_Dismiss)
            if (Shown(button))
                return Press(button, "dismiss");
        if (m_PlayerState == "DIE" || m_PlayerState == "SPAWN" || m_PlayerState == "NOTHING")
            return Wait("respawn");
        if (m_PlayerState == "GO_TO_DESK")
            return Wait("desk");
        if (std::optional<Intention> breathe = Breathe())
            return *breathe;
        if (std::optional<Intention> offer = Offer())
            return *offer;
        return FollowGoal();
    }

private:
    bool Shown(const std::string& _Button) const { return m_Buttons.contains(_Button); }

    void RememberCarried()
    {
        if (m_CarriedTotal != m_Memory.m_Carried)
        {
            m_Memory.m_Carried = m_CarriedTotal;
            m_Memory.m_CarriedSince = m_Time;
        }
    }

    // A video asked for plays on (game time stands still behind its card) and rewards at its end, while
    // closing it loses the reward; any other advert card is closed as soon as it lets itself be.
    Intention Advert() const
    {
        if (m_Time - m_Memory.m_LastVideo < c_VideoAsked)
            return Wait("advert");
        return Press("AdCloseButton", "dismiss");
    }

    // One purchase a visit, the most helpful one offered, after selling everything when the goal asks
    // for it; then the desk is closed.
    Intention AtDesk()
    {
        if (Shown("AdCloseButton"))
            return Advert();
        if (!m_Memory.m_DeskWasOpen)
        {
            m_Memory.m_DeskWasOpen = true;
            m_Memory.m_DeskBought = false;
            m_Memory.m_DeskSold = false;
            ++m_Memory.m_DeskVisits;
        }
        if (!m_Memory.m_DeskSold && Is(Field(m_State, "goal"), "kind", "SellResources"))
        {
            if (!Shown("SellEverythingButton"))
                return Shown("ShopTabButton") ? Press("ShopTabButton", "sell") : Wait("desk");
            m_Memory.m_DeskSold = true;
            return Press("SellEverythingButton", "sell");
        }
        if (!m_Memory.m_DeskBought)
            for (const char* key : c_Upgrades)
                if (Shown(std::string("Buy") + key))
                {
                    m_Memory.m_DeskBought = true;
                    m_Memory.m_LastVideo = m_Time; // without the money, a video buys it
                    return Press(std::string("Buy") + key, "upgrade");
                }
        for (const char* close : {"UpgradeCloseButton", "ShopCloseButton"})
            if (Shown(close))
                return Press(close, "desk");
        return Wait("desk");
    }

    bool InAir(const glm::vec3& _Point) const
    {
        for (const json& circle : Field(m_State, "circles"))
            if (std::hypot(_Point.x - circle.value("x", 0.f), _Point.z - circle.value("z", 0.f)) <
                circle.value("r", 0.f))
                return true;
        return false;
    }

    // Back to the nearest air while the suit is low, until it is full again.
    std::optional<Intention> Breathe()
    {
        if (m_Life < c_BreatheBelow && !InAir(m_Position))
            m_Memory.m_Breathing = true;
        if (m_Life >= 0.98f)
            m_Memory.m_Breathing = false;
        if (!m_Memory.m_Breathing)
            return std::nullopt;
        glm::vec3 best = m_Position;
        float bestDistance = c_Far;
        for (const json& circle : Field(m_State, "circles"))
        {
            const glm::vec3 center(circle.value("x", 0.f), m_Position.y, circle.value("z", 0.f));
            const float r = circle.value("r", 0.f), d = Flat(center, m_Position);
            // A step inside the rim, or the middle of a small circle.
            const glm::vec3 inside =
                d > 1e-3f ? center + (m_Position - center) * (std::max(0.f, r - 1.5f) / d) : center;
            if (d - r < bestDistance)
            {
                bestDistance = d - r;
                best = inside;
            }
        }
        if (bestDistance == c_Far)
            return std::nullopt; // no air anywhere: nothing to run to
        return Go(best, "breathe", "the air", 0.5f);
    }

    // Now and then a rewarded offer close by, in the air: stand on it and press its button (given
    // up when no button comes).
    std::optional<Intention> Offer()
    {
        if (m_Time - m_Memory.m_LastOffer < c_OfferEvery)
            return std::nullopt;
        if (Shown("OfferButton"))
        {
            m_Memory.m_LastOffer = m_Memory.m_LastVideo = m_Time;
            return Press("OfferButton", "offer");
        }
        const json* spot =
            Nearest([&](const json& _O)
                    { return Text(_O, "kind").starts_with("RVSpot") && _O.value("available", false); },
                    m_Position);
        if (!spot)
            return std::nullopt;
        const glm::vec3 at = Vec(spot->value("position", json()));
        if (Flat(at, m_Position) > c_OfferNear || !InAir(at) || !Reach(at))
            return std::nullopt;
        if (Flat(at, m_Position) < c_OfferReach)
        {
            if (m_Memory.m_OfferArrived < 0.0)
                m_Memory.m_OfferArrived = m_Time;
            if (m_Time - m_Memory.m_OfferArrived > c_OfferPatience)
            {
                m_Memory.m_LastOffer = m_Time;
                m_Memory.m_OfferArrived = -1.0;
                return std::nullopt;
            }
        }
        return Go(at, "offer", Text(*spot, "name"), c_OfferReach);
    }

    const json* Nearest(const std::function<bool(const json&)>& _Fits, const glm::vec3& _To) const
    {
        const json* best = nullptr;
        float bestDistance = c_Far;
        for (const json& object : Field(m_State, "objects"))
            if (_Fits(object))
            {
                const float d = Flat(Vec(object.value("position", json())), _To);
                if (d < bestDistance)
                {
                    best = &object;
                    bestDistance = d;
                }
            }
        return best;
    }

    Intention FollowGoal()
    {
        const json goal = m_State.value("goal", json());
        if (!goal.is_object() || goal.value("step", json()).is_null())
        {
            if (goal.is_object() && goal.value("index", -1) >= goal.value("count", 0))
                return Wait("done");
            return Wait("goal");
        }
        const std::string kind = Text(goal, "kind"), step = Text(goal, "step");
        const json target = goal.value("target", json());
        if (!goal.value("started", false))
            return GrowAir(step);
        if (kind == "ZoomOut")
            return Shown("ZoomButton") ? Press("ZoomButton", "zoom") : Wait("zoom", step);
        if (kind == "GoToDesk" || kind == "UpgradeCharacter" || kind == "SellResources")
            return GoToDesk();
        if (kind.find("Kill") != std::string::npos || kind.find("Enemy") != std::string::npos)
            return Fight(target.is_null() ? m_Position : Vec(target), step);
        // Early on, one visit to the desk buys speed for every trip after it.
        if (m_Memory.m_DeskVisits == 0 && goal.value("done", 0) >= 2)
            if (const json* desk =
                    Nearest([](const json& _O) { return Is(_O, "kind", "Desk_Character"); }, m_Position);
                desk && Reach(Vec(desk->value("spot", json()))))
                return GoToDesk();
        if (target.is_null())
            return GrowAir(step);
        const glm::vec3 at = Vec(target);
        if (kind == "UpgradeExtractor")
        {
            // Its panel's button pays the price when carried, else plays a video that gives it.
            if (Flat(m_Position, at) > c_MachineReach || !Shown("MachineUpgradeButton"))
                return Go(at, "goal", step, 1.f);
            m_Memory.m_LastVideo = m_Time;
            return Press("MachineUpgradeButton", "upgrade");
        }
        if (kind.find("Collect") != std::string::npos)
        {
            // An extractor hands its stock to whoever stands by it: nothing to harvest for it.
            if (const json* machine =
                    Nearest([](const json& _O) { return Is(_O, "kind", "GenerateCurrency"); }, at);
                machine && Flat(Vec(machine->value("position", json())), at) < 0.1f)
                return Go(at, "goal", step, c_ExtractorReach);
            // The goal names no currency: the thing it points at gives it.
            const json* source = Nearest([](const json& _O) { return _O.contains("currency"); }, at);
            if (!source)
                return Go(at, "goal", step);
            return Harvest(Text(*source, "currency"), step);
        }
        // The need of the object pointed at, else the nearest one taking payment around it.
        const json* pointed = Nearest([](const json& _O) { return !Is(_O, "kind", "NeedCurrency"); }, at);
        const std::string owner =
            pointed && Flat(Vec(pointed->value("position", json())), at) < 0.1f ? Text(*pointed, "name") : "";
        const json* need = Nearest(
            [&](const json& _O)
            {
                return Is(_O, "kind", "NeedCurrency") && _O.value("enabled", false) &&
                       (Is(_O, "owner", owner) || Flat(Vec(_O.value("position", json())), at) < 8.f);
            },
            at);
        if (const json* owned = Nearest(
                [&](const json& _O) {
                    return Is(_O, "kind", "NeedCurrency") && _O.value("enabled", false) &&
                           Is(_O, "owner", owner);
                },
                at))
            need = owned;
        if (!need)
            return Go(at, "goal", step, 1.f);
        return PayOrHarvest(*need);
    }

    // A goal waiting for its begin conditions: grow the air wherever a bubble spot takes payment.
    Intention GrowAir(const std::string& _Step)
    {
        const json* need = Nearest(
            [&](const json& _O)
            {
                if (!Is(_O, "kind", "NeedCurrency") || !_O.value("enabled", false))
                    return false;
                const json* owner =
                    Nearest([&](const json& _B) { return Is(_B, "name", Text(_O, "owner")); }, m_Position);
                return owner && Is(*owner, "kind", "BubbleSpot");
            },
            m_Position);
        return need ? PayOrHarvest(*need) : Wait("goal", _Step);
    }

    Intention GoToDesk()
    {
        const json* desk =
            Nearest([](const json& _O) { return Is(_O, "kind", "Desk_Character"); }, m_Position);
        if (!desk)
            return Wait("desk");
        return Go(Vec(desk->value("spot", json())), "desk", Text(*desk, "name"), 0.5f);
    }

    Intention Fight(const glm::vec3& _Near, const std::string& _Step)
    {
        const json* enemy = Nearest(
            [](const json& _O) { return Is(_O, "kind", "Enemy") && _O.value("alive", false); }, _Near);
        if (!enemy)
            return GrowAir(_Step);
        const glm::vec3 at = Vec(enemy->value("position", json()));
        const float d = Flat(at, m_Position);
        const glm::vec3 stand =
            d > c_FightDistance ? at + (m_Position - at) * (c_FightDistance / d) : m_Position;
        return Go(stand, "fight", Text(*enemy, "name"), 0.5f);
    }

    // Pays what the need lacks when it carries some (or the bag is full), else fetches it.
    Intention PayOrHarvest(const json& _Need)
    {
        const json& stack = Field(m_State, "stack");
        const glm::vec3 zone = Vec(_Need.value("position", json()));
        const std::string owner = Text(_Need, "owner");
        const bool full = m_CarriedTotal > 0 && m_Time - m_Memory.m_CarriedSince > c_FullBagAfter;
        std::string lacking;
        for (const auto& [currency, missing] : Field(_Need, "missing").items())
        {
            const int carried = Int(stack, currency.c_str()),
                      lacks = missing.is_number() ? missing.get<int>() : 0;
            if (lacks <= 0)
                continue;
            if (carried >= lacks || (carried > 0 && (full || !HasSource(currency))))
                return Go(zone, "pay", owner);
            if (lacking.empty() && HasSource(currency))
                lacking = currency;
        }
        if (lacking.empty())
            for (const auto& [currency, missing] : Field(_Need, "missing").items())
                if (Int(stack, currency.c_str()) > 0)
                    return Go(zone, "pay", owner);
        if (lacking.empty())
            return Wait("harvest", "no source of what " + owner + " needs");
        return Harvest(lacking, owner);
    }

    bool Reach(const glm::vec3& _To) const { return !m_Reachable || m_Reachable(m_Position, _To); }

    // The nearest reachable place the currency can be had: a piece lying, a zone holding it, a node.
    const json* Source(const std::string& _Currency) const
    {
        // Grinding on, the node stays the source until it gives no more.
        return Nearest(
            [&](const json& _O)
            {
                if (!Is(_O, "currency", _Currency) || !Reach(Vec(_O.value("position", json()))))
                    return false;
                const std::string kind = Text(_O, "kind");
                return (kind == "Currency") || (kind == "CurrencyZone_Pickable" && Int(_O, "pieces") > 0) ||
                       (kind == "GrindCurrency" && _O.value("grindable", false));
            },
            m_Position);
    }

    bool HasSource(const std::string& _Currency) const { return Source(_Currency) != nullptr; }

    Intention Harvest(const std::string& _Currency, const std::string& _For)
    {
        const json* source = Source(_Currency);
        if (m_PlayerState == "GRIND")
        {
            m_Memory.m_GrindSide = 0;
            const json* node =
                Nearest([&](const json& _O)
                        { return Is(_O, "kind", "GrindCurrency") && Is(_O, "currency", _Currency); },
                        m_Position);
            if (node && Flat(Vec(node->value("position", json())), m_Position) < 2.f)
                return Go(m_Position, "harvest", Text(*node, "name"));
        }
        if (!source)
            return Wait("harvest", "no " + _Currency + " for " + _For);
        const glm::vec3 at = Vec(source->value("position", json()));
        if (!Is(*source, "kind", "GrindCurrency"))
            return Go(at, "pickup", Text(*source, "name"));
        const float d = Flat(at, m_Position);
        glm::vec3 stand = StandAt(at, d);
        // Standing there without the tool starting: a side the node cannot be touched from, try the next.
        if (Flat(stand, m_Position) >= c_GrindArrived)
            m_Memory.m_GrindWaitSince = -1.0;
        else if (m_Memory.m_GrindWaitSince < 0.0)
            m_Memory.m_GrindWaitSince = m_Time;
        else if (m_Time - m_Memory.m_GrindWaitSince > c_GrindSideAfter)
        {
            if (m_Memory.m_GrindSide++ == 0 && d > 1e-3f)
                m_Memory.m_GrindFrom = (m_Position - at) / d;
            m_Memory.m_GrindWaitSince = -1.0;
            stand = StandAt(at, d);
        }
        return Go(stand, "harvest", Text(*source, "name"), c_GrindArrived);
    }

    // The spot c_GrindDistance from the node at _At: on the side it is approached from, or once that
    // side failed, m_GrindSide quarter turns round from it.
    glm::vec3 StandAt(const glm::vec3& _At, float _Distance) const
    {
        glm::vec3 side = _Distance > 1e-3f ? (m_Position - _At) / _Distance : m_Memory.m_GrindFrom;
        if (m_Memory.m_GrindSide % 4 != 0)
        {
            const float turn = glm::half_pi<float>() * float(m_Memory.m_GrindSide % 4);
            const glm::vec3 from = m_Memory.m_GrindFrom;
            side = {from.x * std::cos(turn) - from.z * std::sin(turn), 0.f,
                    from.x * std::sin(turn) + from.z * std::cos(turn)};
        }
        return _At + side * c_GrindDistance;
    }

    const json& m_State;
    Memory& m_Memory;
    const Reachable& m_Reachable;
    json m_Buttons;
    double m_Time = 0.0;
    glm::vec3 m_Position{0.f};
    std::string m_PlayerState;
    float m_Life = 1.f;
    int m_CarriedTotal = 0;
};
} // namespace

Intention Plan(const nlohmann::json& _State, Memory& _Memory, const Reachable& _Reachable)
{
    return Choice(_State, _Memory, _Reachable).Next();
}

} // namespace Autoplay
