// Level 1's spaceship played through --control from a save where it is paid but for one stone: pay
// it, watch the astronaut walk in and the ship take off, see the planet map fly to planet 2, and
// continue into level 2.
#include "app/ControlledPlayer.h"

namespace
{
int CountKind(const nlohmann::json& _State, const std::string& _Kind)
{
    return int(std::count_if(_State["objects"].begin(), _State["objects"].end(),
                             [&](const nlohmann::json& _Object) { return _Object["kind"] == _Kind; }));
}
} // namespace

TEST(LaunchEndToEndTest, PayTheShipLaunchSeeTheMapAndContinue)
{
    TempDir data;
    // The landing bubble fully grown (it reaches the ship), the vein bubble's first level (it reaches
    // the stranded worker), and the ship's need paid but for one stone. The need zone stands at
    // (-3.72, 4.45): its position key floors x × 100 to -373.
    data.Write("save/Save/Level.es3", R"({
        "BubbleSpot_00": {"type": "int", "value": 2},
        "BubbleSpot_200-520": {"type": "int", "value": 1},
        "Repair_NeedCurrency_0_-373445": {"type": "int", "value": 7},
        "Repair_NeedCurrency_1_-373445": {"type": "int", "value": 5},
        "Repair_NeedCurrency_2_-373445": {"type": "int", "value": 3}})");
    ControlledPlayer game(data);
    game.Play();
    nlohmann::json state = game.State();
    ASSERT_EQ(state["ship"], nlohmann::json::parse(R"({"repaired": false, "state": "REVIVED"})"));
    ASSERT_EQ(ControlledPlayer::Find(state, "Revivable_Worker")["saved"], true);
    const nlohmann::json need = ControlledPlayer::NeedOf(state, "SpaceShip");
    ASSERT_EQ(need["missing"], nlohmann::json::parse(R"({"Fuel": 0, "Stone": 1, "Wood": 0})"));

    ASSERT_GE(game.PickUp("Stone", 1), 1);
    // Round the east bubble's zones, south of the tree and the snag, then up to the ship's zone.
    game.WalkTo(5.f, 0.f, 300);
    game.WalkTo(0.f, -1.f, 300);
    game.WalkTo(-5.f, 1.5f, 300);
    game.WalkTo(need["position"][0], need["position"][2], 900,
                [](const nlohmann::json& _State) { return _State["phase"] != "GAME"; });
    state = game.RunUntilPhase("WAITING_TO_LAUNCH", 120);
    EXPECT_EQ(state["ship"]["repaired"], true);
    EXPECT_EQ(state["ship"]["state"], "WAITING_TO_LAUNCH");

    // The astronaut walks into the ship by itself; the level advances at once.
    state = game.RunUntilPhase("LAUNCH", 900);
    ASSERT_EQ(state["phase"], "LAUNCH");
    EXPECT_EQ(state["level"], 2);
    EXPECT_EQ(state["playedLevel"], 1);
    game.Frames(60);
    state = game.State();
    EXPECT_EQ(state["ship"]["state"], "TAKEOFF");
    const float shipHeight = ControlledPlayer::Find(state, "Revivable_SpaceShip")["position"][1];
    game.Frames(60);
    EXPECT_GT(ControlledPlayer::Find(game.State(), "Revivable_SpaceShip")["position"][1].get<float>(),
              shipHeight);

    // The map: planets 1 to 6, the first revived, the ship flying to the second, which then pulses.
    state = game.RunUntilPhase("META_VIEW", 600);
    ASSERT_EQ(state["phase"], "META_VIEW");
    EXPECT_TRUE(state["ship"].is_null());
    EXPECT_EQ(CountKind(state, "MetaPlanet"), 6);
    EXPECT_EQ(CountKind(state, "MetaPlanetLink"), 5);
    EXPECT_EQ(CountKind(state, "MetaSpaceShip"), 1);
    std::vector<std::string> labels;
    for (const nlohmann::json& object : state["objects"])
        if (object["kind"] == "MetaPlanetInfos")
            labels.push_back(object["text"]);
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"1.Kepler-22b", "2.Gliese 667", "3.Tau Ceti e", "4.Proxima b",
                                                "5.Trappist-1d", "6.Wolf 1061c"}));
    game.Frames(240);
    state = game.State();
    EXPECT_EQ(CountKind(state, "MetaSpaceShip"), 0);
    std::vector<nlohmann::json> planets;
    for (const nlohmann::json& object : state["objects"])
        if (object["kind"] == "MetaPlanet")
            planets.push_back(object);
    std::sort(planets.begin(), planets.end(),
              [](const nlohmann::json& _A, const nlohmann::json& _B)
              { return _A["position"][2].get<float>() < _B["position"][2].get<float>(); });
    ASSERT_EQ(planets.size(), 6u);
    EXPECT_EQ(planets[0]["active"], true);
    EXPECT_EQ(planets[1]["pulsing"], true);
    for (size_t i = 1; i < planets.size(); ++i)
        EXPECT_EQ(planets[i]["active"], false) << i;

    // Continue: level 2 from its main menu.
    ASSERT_EQ(game.Send("click ContinueButton"), "ok");
    game.Frames(30);
    state = game.State();
    EXPECT_EQ(state["phase"], "MAIN_MENU");
    EXPECT_EQ(state["level"], 2);
    EXPECT_EQ(state["playedLevel"], 2);
    EXPECT_EQ(CountKind(state, "MetaPlanet"), 0);
    EXPECT_EQ(game.Quit(), 0);
}
