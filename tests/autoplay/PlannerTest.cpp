// The self-playing player's choices on small dumps: what it means to do, where and why.
#include "autoplay/Planner.h"

#include <gtest/gtest.h>

using nlohmann::json;
using namespace Autoplay;

namespace
{
// A player in play at the origin inside a circle of air, carrying nothing, with one stone rock and a
// bubble spot whose need lacks 3 stone; _Patch is merged over it.
json Dump(const char* _Patch)
{
    // The goal's target is the spot itself, not the place to pay. Both need zones, at (3, 0, 0)
    // and (4, 0, 1), lie exactly 1 unit from it, so distance to the target cannot tell them apart
    // and the owner has to. The rock is 5 units from the player, the desk 3 and its standing spot
    // 2; moving any of these shifts the expected targets in the cases below.
    json dump = json::parse(R"({
        "phase": "GAME", "time": 10.0, "buttons": {}, "desk": {"open": false, "tab": "upgrade"},
        "player": {"position": [0, 0, 0], "state": "IDLE", "life": 10, "lifeBase": 10},
        "stack": {"Stone": 0, "Wood": 0},
        "circles": [{"x": 0, "z": 0, "r": 6}],
        "goal": {"step": "PaySpot", "kind": "ExtendBubble", "started": true, "index": 1, "count": 3,
                 "done": 1, "target": [4, 0, 0]},
        "objects": [
            {"kind": "BubbleSpot", "name": "Spot", "position": [4, 0, 0]},
            {"kind": "NeedCurrency", "name": "Zone0", "owner": "Spot", "enabled": true,
             "missing": {"Stone": 3}, "position": [3, 0, 0]},
            {"kind": "NeedCurrency", "name": "Zone", "owner": "Lamp", "enabled": true,
             "missing": {"Wood": 2}, "position": [4, 0, 1]},
            {"kind": "GrindCurrency", "name": "Rock", "currency": "Stone", "grindable": true,
             "position": [0, 0, -5]},
            {"kind": "Desk_Character", "name": "Desk", "position": [-3, 0, 0], "spot": [-2, 0, 0]}
        ]})");
    // A merge patch joins objects key by key, so {"player": {"life": 4}} keeps the position and
    // {"stack": {"Stone": 3}} keeps the wood. An array replaces the old one whole: a case that
    // names "objects" loses the rock, the zones and the desk unless it lists them again. A null
    // removes its key, so {"target": null} leaves a goal without a target, but a null inside a
    // replaced array stays, which is how the zone with a null owner gets one.
    dump.merge_patch(json::parse(_Patch));
    return dump;
}

// Stands in for the path check, given a start and an end, so that the choices depend on the dump
// alone. LeavesOutWhatCannotBeReached passes a stricter one.
bool Everywhere(const glm::vec3&, const glm::vec3&)
{
    return true;
}
} // namespace

// Each case is a single choice made without any past; what depends on earlier choices is tested in
// RemembersBetweenChoices.
TEST(PlannerTest, ChoosesFromWhatTheScreenShows)
{
    struct Case
    {
        // Printed with a failed check, since the cases share the same lines of code.
        const char* what;
        const char* patch;
        Intention::Act act;
        // The reason behind the act. It separates choices that would otherwise look alike: a Wait
        // may stand for "play", "launch", "harvest", "convert", "respawn" or "done".
        const char* state;
        const char* button;    // Click
        // Zero means that the case does not check where the player goes, so a target at the origin
        // itself cannot be expressed here.
        glm::vec3 target{0.f}; // Go
    };
    // Several neighbouring cases differ in one fact to fix a rule from both sides: the menu with
    // and without its button, 4 of 10 life at x = 10 outside the air and at x = 1 inside it, a
    // machine 8 units away and 1 unit away. Elsewhere distance is set against the goal: stock 2
    // units away beats the rock at 5, yet a goal to collect from an extractor goes 8 units for it.
    // Keep such distances apart when editing a case, or it no longer shows which rule decided.
    const Case cases[] = {
        {"the menu: PLAY", R"({"phase": "MAIN_MENU", "buttons": {"PlayButton": [0.5, 0.7]}})",
         Intention::Act::Click, "play", "PlayButton"},
        {"the menu before its button shows", R"({"phase": "MAIN_MENU"})", Intention::Act::Wait, "play", ""},
        {"the planet map: continue", R"({"phase": "META_VIEW", "buttons": {"ContinueButton": [0.5, 0.8]}})",
         Intention::Act::Click, "continue", "ContinueButton"},
        {"the ship takes the astronaut in", R"({"phase": "WAITING_TO_LAUNCH"})", Intention::Act::Wait,
         "launch", ""},
        {"nothing carried: grind the rock, standing against it",
         "{}",
         Intention::Act::Go,
         "harvest",
         "",
         {0.f, 0.f, -4.2f}},
        {"a stone lying nearer than the rock is picked up",
         R"({"objects": [{"kind": "Currency", "name": "Stone", "currency": "Stone", "position": [1, 0, 1]},
                         {"kind": "NeedCurrency", "name": "Zone0", "owner": "Spot", "enabled": true,
                          "missing": {"Stone": 3}, "position": [3, 0, 0]}]})",
         Intention::Act::Go,
         "pickup",
         "",
         {1.f, 0.f, 1.f}},
        {"enough carried: pay in the spot's own zone, not the lamp's",
         R"({"stack": {"Stone": 3}})",
         Intention::Act::Go,
         "pay",
         "",
         {3.f, 0.f, 0.f}},
        {"some carried and no source left: pay what there is",
         R"({"stack": {"Stone": 1}, "objects": [{"kind": "NeedCurrency", "name": "Zone0", "owner": "Spot",
             "enabled": true, "missing": {"Stone": 3}, "position": [3, 0, 0]}]})",
         Intention::Act::Go,
         "pay",
         "",
         {3.f, 0.f, 0.f}},
        {"nothing carried and no source: wait (the stuck rule will tell)",
         R"({"objects": [{"kind": "NeedCurrency", "name": "Zone0", "owner": "Spot", "enabled": true,
             "missing": {"Stone": 3}, "position": [3, 0, 0]}]})",
         Intention::Act::Wait, "harvest", ""},
        {"an extractor holding stock nearer than the rock: take from its stock, beside it",
         R"({"objects": [{"kind": "NeedCurrency", "name": "Zone0", "owner": "Spot", "enabled": true,
                          "missing": {"Stone": 3}, "position": [3, 0, 0]},
                         {"kind": "GenerateCurrency", "name": "Drill", "currency": "Stone", "stock": 2,
                          "position": [-2, 0, 0]},
                         {"kind": "GrindCurrency", "name": "Rock", "currency": "Stone", "grindable": true,
                          "position": [0, 0, -5]}]})",
         Intention::Act::Go,
         "pickup",
         "",
         {-2.f, 0.f, 0.f}},
        {"a goal to collect from an extractor goes to it, though a rock is nearer",
         R"({"goal": {"kind": "CollectFromExtractor", "target": [8, 0, 0]},
             "objects": [{"kind": "GenerateCurrency", "name": "Drill", "currency": "Stone", "stock": 1,
                          "position": [8, 0, 0]},
                         {"kind": "GrindCurrency", "name": "Rock", "currency": "Stone", "grindable": true,
                          "position": [0, 0, -5]}]})",
         Intention::Act::Go,
         "pickup",
         "",
         {8.f, 0.f, 0.f}},
        // Glass comes only from a converter of stone; its tray sits at (-3, 0, 1).
        {"no glass anywhere but a converter makes it: fetch what it takes",
         R"({"objects": [{"kind": "NeedCurrency", "name": "Zone0", "owner": "Spot", "enabled": true,
                          "missing": {"Glass": 2}, "position": [3, 0, 0]},
                         {"kind": "Converter", "name": "Kiln", "makes": "Glass", "repaired": true,
                          "input": {"Stone": 0}, "position": [-4, 0, 0]},
                         {"kind": "CurrencyZone_Dropable", "name": "In", "currency": "Stone", "free": 3,
                          "position": [-3, 0, 1]},
                         {"kind": "GrindCurrency", "name": "Rock", "currency": "Stone", "grindable": true,
                          "position": [0, 0, -5]}]})",
         Intention::Act::Go,
         "harvest",
         "",
         {0.f, 0.f, -4.2f}},
        {"carrying what the converter takes: into its tray",
         R"({"stack": {"Stone": 2}, "objects": [{"kind": "NeedCurrency", "name": "Zone0", "owner": "Spot",
             "enabled": true, "missing": {"Glass": 2}, "position": [3, 0, 0]},
             {"kind": "Converter", "name": "Kiln", "makes": "Glass", "repaired": true, "input": {"Stone": 1},
              "position": [-4, 0, 0]},
             {"kind": "CurrencyZone_Dropable", "name": "In", "currency": "Stone", "free": 2,
              "position": [-3, 0, 1]}]})",
         Intention::Act::Go,
         "feed",
         "",
         {-3.f, 0.f, 1.f}},
        {"a converter whose trays are full is left to work",
         R"({"objects": [{"kind": "NeedCurrency", "name": "Zone0", "owner": "Spot", "enabled": true,
                          "missing": {"Glass": 2}, "position": [3, 0, 0]},
                         {"kind": "Converter", "name": "Kiln", "makes": "Glass", "repaired": true,
                          "input": {"Stone": 3}, "position": [-4, 0, 0]},
                         {"kind": "CurrencyZone_Dropable", "name": "In", "currency": "Stone", "free": 0,
                          "position": [-3, 0, 1]}]})",
         Intention::Act::Wait, "convert", ""},
        {"a broken converter is no source",
         R"({"objects": [{"kind": "NeedCurrency", "name": "Zone0", "owner": "Spot", "enabled": true,
                          "missing": {"Glass": 2}, "position": [3, 0, 0]},
                         {"kind": "Converter", "name": "Kiln", "makes": "Glass", "repaired": false,
                          "input": {"Stone": 0}, "position": [-4, 0, 0]},
                         {"kind": "CurrencyZone_Dropable", "name": "In", "currency": "Stone", "free": 3,
                          "position": [-3, 0, 1]}]})",
         Intention::Act::Wait, "harvest", ""},
        {"a collect goal takes its currency from the node it points at",
         R"({"goal": {"kind": "CollectCurrency", "target": [0, 0, -5]}})",
         Intention::Act::Go,
         "harvest",
         "",
         {0.f, 0.f, -4.2f}},
        {"low on air outside it: back to the nearest rim",
         R"({"player": {"position": [10, 0, 0], "life": 4}})",
         Intention::Act::Go,
         "breathe",
         "",
         {4.5f, 0.f, 0.f}},
        {"low on air inside it: carry on", R"({"player": {"position": [1, 0, 0], "life": 4}})",
         Intention::Act::Go, "harvest", ""},
        {"the zoom goal presses the zoom button",
         R"({"goal": {"kind": "ZoomOut", "target": null}, "buttons": {"ZoomButton": [0.9, 0.2]}})",
         Intention::Act::Click, "zoom", "ZoomButton"},
        {"a desk goal walks to the desk's spot",
         R"({"goal": {"kind": "UpgradeCharacter", "target": [-3, 0, 0]}})",
         Intention::Act::Go,
         "desk",
         "",
         {-2.f, 0.f, 0.f}},
        {"at the open desk: buy speed first",
         R"({"desk": {"open": true}, "buttons": {"BuyLife": [0.5, 0.5], "BuySpeed": [0.5, 0.4]}})",
         Intention::Act::Click, "upgrade", "BuySpeed"},
        {"a sell goal with only money carried and the desk closed: fetch something to sell",
         R"({"goal": {"kind": "SellResources", "target": null}, "stack": {"Money": 5}})",
         Intention::Act::Go,
         "harvest",
         "",
         {0.f, 0.f, -4.2f}},
        {"a sell goal at the open desk: the shop tab first",
         R"({"desk": {"open": true}, "goal": {"kind": "SellResources", "target": null},
             "buttons": {"ShopTabButton": [0.7, 0.1], "BuySpeed": [0.5, 0.4]}})",
         Intention::Act::Click, "sell", "ShopTabButton"},
        {"a sell goal in the shop: sell everything",
         R"({"desk": {"open": true, "tab": "shop"}, "goal": {"kind": "SellResources", "target": null},
             "buttons": {"SellEverythingButton": [0.5, 0.8]}})",
         Intention::Act::Click, "sell", "SellEverythingButton"},
        {"a zone owned by nothing (null owner) is still paid",
         R"({"stack": {"Stone": 3}, "objects": [{"kind": "NeedCurrency", "name": "Zone0", "owner": null,
             "enabled": true, "missing": {"Stone": 3}, "position": [3, 0, 0]}]})",
         Intention::Act::Go, "pay", ""},
        {"a machine upgrade goal far away: walk to the machine",
         R"({"goal": {"kind": "UpgradeExtractor", "target": [8, 0, 0]},
             "buttons": {"MachineUpgradeButton": [0.6, 0.5]}})",
         Intention::Act::Go, "goal", ""},
        {"a machine upgrade goal beside it: press its panel's button",
         R"({"player": {"position": [7, 0, 0]}, "goal": {"kind": "UpgradeExtractor", "target": [8, 0, 0]},
             "buttons": {"MachineUpgradeButton": [0.6, 0.5]}})",
         Intention::Act::Click, "upgrade", "MachineUpgradeButton"},
        {"a fight goal stands off the nearest living enemy",
         R"({"goal": {"kind": "KillEnemy", "target": [10, 0, 0]},
             "objects": [{"kind": "Enemy", "name": "Dead", "alive": false, "position": [9, 0, 0]},
                         {"kind": "Enemy", "name": "Crawler", "alive": true, "position": [10, 0, 0]}]})",
         Intention::Act::Go,
         "fight",
         "",
         {6.f, 0.f, 0.f}},
        {"a popup in the way is sent away", R"({"buttons": {"LaterButton": [0.5, 0.6]}})",
         Intention::Act::Click, "dismiss", "LaterButton"},
        {"an advert card nobody asked for is closed", R"({"buttons": {"AdCloseButton": [0.9, 0.1]}})",
         Intention::Act::Click, "dismiss", "AdCloseButton"},
        {"an advert card over the launch is closed too",
         R"({"phase": "LAUNCH", "buttons": {"AdCloseButton": [0.9, 0.1]}})", Intention::Act::Click, "dismiss",
         "AdCloseButton"},
        {"dead: hands off until the respawn", R"({"player": {"state": "DIE"}})", Intention::Act::Wait,
         "respawn", ""},
        {"every goal reached", R"({"goal": {"step": null, "kind": null, "index": 3, "target": null}})",
         Intention::Act::Wait, "done", ""},
    };
    for (const Case& c : cases)
    {
        // Plan() writes to the memory it is given. A new one for each case keeps a breathing spell
        // or a purchase from leaking into the next, so the order of the table does not matter.
        Memory memory;
        memory.m_DeskVisits = 1; // the early desk visit is its own case
        const Intention i = Plan(Dump(c.patch), memory, Everywhere);
        EXPECT_EQ(i.m_Act, c.act) << c.what;
        EXPECT_EQ(i.m_State, c.state) << c.what;
        // The button is compared for clicks alone; the empty strings in the other rows are never
        // looked at.
        if (c.act == Intention::Act::Click)
        {
            EXPECT_EQ(i.m_Button, c.button) << c.what;
        }
        if (c.act == Intention::Act::Go && c.target != glm::vec3(0.f))
        {
            // Targets are places to stand, not always the object's own position. The rock at z =
            // -5 is approached from the origin and stopped 0.8 short of: -5 + 0.8 = -4.2. The way
            // back to air ends 1.5 inside the rim: 6 - 1.5 = 4.5. The fight keeps 4 units from the
            // living enemy: 10 - 4 = 6, where the dead one at 9 would have given 5. Zones, trays
            // and stock are walked right up to. Height is not compared.
            EXPECT_NEAR(i.m_Target.x, c.target.x, 0.05f) << c.what;
            EXPECT_NEAR(i.m_Target.z, c.target.z, 0.05f) << c.what;
        }
    }
}

// Each block hands one Memory to several calls of Plan(), so the order of the calls is part of the
// test. The dumps are built afresh every time; whatever carries over from one choice to the next
// is in the memory.
TEST(PlannerTest, RemembersBetweenChoices)
{
    const Reachable everywhere = Everywhere;
    // Breathing lasts until the suit is full again, also once back in the air.
    Memory memory;
    memory.m_DeskVisits = 1;
    EXPECT_EQ(Plan(Dump(R"({"player": {"position": [10, 0, 0], "life": 4}})"), memory, everywhere).m_State,
              "breathe");
    // At x = 4 the player is inside the circle of radius 6, where the table's case with even less
    // life carries on harvesting. Here the breathing begun by the call before goes on.
    EXPECT_EQ(Plan(Dump(R"({"player": {"position": [4, 0, 0], "life": 8}})"), memory, everywhere).m_State,
              "breathe");
    // Life has reached lifeBase, 10 of 10, which ends the breathing; with nothing carried, the
    // rock is next.
    EXPECT_EQ(Plan(Dump(R"({"player": {"position": [4, 0, 0], "life": 10}})"), memory, everywhere).m_State,
              "harvest");

    // One purchase a desk visit, then the desk is closed.
    const json desk = Dump(R"({"desk": {"open": true}, "buttons": {"BuySpeed": [0.5, 0.4],
                                "UpgradeCloseButton": [0.9, 0.1]}})");
    EXPECT_EQ(Plan(desk, memory, everywhere).m_Button, "BuySpeed");
    // The same dump as before, with BuySpeed still on offer, so the remembered purchase alone
    // turns the answer to the close button.
    EXPECT_EQ(Plan(desk, memory, everywhere).m_Button, "UpgradeCloseButton");

    // Carrying some and standing at the rock with nothing coming for long: the bag is full, pay.
    Memory full;
    full.m_DeskVisits = 1;
    EXPECT_EQ(Plan(Dump(R"({"stack": {"Stone": 2}, "time": 10.0})"), full, everywhere).m_State, "harvest");
    // Two stones are short of the three needed, which is why the first answer is to harvest. Seven
    // seconds later the stack still holds two, so the planner pays with those instead of waiting
    // for the third. The test fixes that seven seconds are enough, not where the limit lies.
    EXPECT_EQ(Plan(Dump(R"({"stack": {"Stone": 2}, "time": 17.0})"), full, everywhere).m_State, "pay");

    // On a stone lying there with nothing picked up for long: the bag is full, sell it all at the desk.
    Memory sell;
    sell.m_DeskVisits = 1;
    // The text doubles as a format for snprintf: %s takes the time, and a literal percent sign
    // would have to be doubled. The list leaves out the rock, so the stone under the player is the
    // one source of what the zone lacks.
    const char* onStone = R"({"stack": {"Wood": 9}, "time": %s, "objects": [
        {"kind": "NeedCurrency", "name": "Zone0", "owner": "Spot", "enabled": true, "missing": {"Stone": 3},
         "position": [3, 0, 0]},
        {"kind": "Currency", "name": "Stone", "currency": "Stone", "position": [0, 0, 0]},
        {"kind": "Desk_Character", "name": "Desk", "position": [-3, 0, 0], "spot": [-2, 0, 0]}]})";
    // The memory is captured by reference, so each call continues from the one before and the
    // times have to rise.
    auto choose = [&](const char* _Patch, const char* _Time)
    {
        // A patch that outgrew the buffer would be cut short and then throw in json::parse.
        char patch[1024];
        std::snprintf(patch, sizeof patch, _Patch, _Time);
        return Plan(Dump(patch), sell, everywhere);
    };
    EXPECT_EQ(choose(onStone, "10.0").m_State, "pickup");
    // None of the nine wood can pay a zone that lacks stone, so unlike the case above there is
    // nothing to pay with, and the way out is the desk. The stack has not changed in the seven
    // seconds since the first choice.
    EXPECT_EQ(choose(onStone, "17.0").m_State, "desk");
    // This patch names no objects, so the base list is back and the rock can be ground again. A
    // fresh memory would go and harvest; the remembered wish to sell keeps the player on course
    // for the desk.
    EXPECT_EQ(
        choose(R"({"stack": {"Wood": 9}, "time": %s, "player": {"position": [-1, 0, 0]}})", "18.0").m_State,
        "desk")
        << "on the way there";
    const char* shop =
        R"({"desk": {"open": true}, "time": %s, "buttons": {"SellEverythingButton": [0.5, 0.8]}})";
    // The goal is still PaySpot and the tab still reads "upgrade" from the base dump, so neither
    // asks for a sale. The wish to sell, together with the button being there, leads to the click.
    EXPECT_EQ(choose(shop, "19.0").m_Button, "SellEverythingButton");
    // Choosing the button ends the selling trip at once, without waiting for a dump that shows an
    // empty stack.
    EXPECT_FALSE(sell.m_SellAll);

    // A video asked for is watched to its end: its card stands still in game time.
    Memory video;
    video.m_DeskVisits = 1;
    EXPECT_EQ(Plan(Dump(R"({"buttons": {"OfferButton": [0.5, 0.6]}})"), video, everywhere).m_State, "offer");
    // In the table this very dump gives "dismiss", because there nobody asked for the advert. The
    // offer taken one call earlier makes the difference. Both dumps carry the time 10.0, so no
    // waiting by game time can be involved.
    EXPECT_EQ(Plan(Dump(R"({"buttons": {"AdCloseButton": [0.9, 0.1]}})"), video, everywhere).m_State,
              "advert");

    // Standing by the rock without the tool starting: after two seconds another side of it.
    Memory side;
    side.m_DeskVisits = 1;
    const char* atRock = R"({"player": {"position": [0, 0, -4.2]}, "time": %s})";
    // Returns the target alone and shares one memory between calls, so that the time spent at the
    // rock adds up: 0 seconds, then 1, then 2.5, the first past the limit of two.
    auto at = [&](const char* _Time)
    {
        char patch[128];
        std::snprintf(patch, sizeof patch, atRock, _Time);
        return Plan(Dump(patch), side, everywhere).m_Target;
    };
    EXPECT_NEAR(at("10.0").z, -4.2f, 0.05f);
    EXPECT_NEAR(at("11.0").z, -4.2f, 0.05f);
    const glm::vec3 turned = at("12.5");
    // The new place is still 0.8 from the rock's centre, so the player stays as close as before
    // and only the side changes.
    EXPECT_NEAR(glm::distance(turned, glm::vec3(0.f, 0.f, -5.f)), 0.8f, 0.05f);
    // On a circle of radius 0.8, a distance above 0.5 from the old place means a turn of more than
    // about 36 degrees, so a slight shift would not pass.
    EXPECT_GT(glm::distance(turned, glm::vec3(0.f, 0.f, -4.2f)), 0.5f) << "it tries another side";

    // Early on, after two goals, one visit to the desk.
    Memory early;
    // No desk visit is counted in this memory, so two goals done are enough to send the player
    // there. The second call has the same memory but only one goal done, and it harvests: this
    // choice follows the count in the dump and is not held on to like the selling trip.
    EXPECT_EQ(Plan(Dump(R"({"goal": {"done": 2}})"), early, everywhere).m_State, "desk");
    EXPECT_EQ(Plan(Dump(R"({"goal": {"done": 1}})"), early, everywhere).m_State, "harvest");
}

// By distance alone the rock would win, 5 units against the stone's 8, so the answer shows that
// reachability is weighed before nearness.
TEST(PlannerTest, LeavesOutWhatCannotBeReached)
{
    // The rock lies behind a ravine: the far stone lying on this side is fetched instead.
    const json dump = Dump(R"({"objects": [
        {"kind": "NeedCurrency", "name": "Zone0", "owner": "Spot", "enabled": true, "missing": {"Stone": 3},
         "position": [3, 0, 0]},
        {"kind": "GrindCurrency", "name": "Rock", "currency": "Stone", "grindable": true, "position": [0, 0, -5]},
        {"kind": "Currency", "name": "Stone", "currency": "Stone", "position": [0, 0, 8]}]})");
    Memory memory;
    memory.m_DeskVisits = 1;
    // The check ignores the start and refuses every end with z at or below -1. That rules out both
    // the rock at -5 and the place to stand beside it at -4.2, while the zone at z = 0 and the
    // stone at z = 8 pass.
    const Intention i =
        Plan(dump, memory, [](const glm::vec3&, const glm::vec3& _To) { return _To.z > -1.f; });
    EXPECT_EQ(i.m_State, "pickup");
    // The stone's own position, with no distance kept: a lying piece is picked up by walking onto
    // it.
    EXPECT_FLOAT_EQ(i.m_Target.z, 8.f);
}
