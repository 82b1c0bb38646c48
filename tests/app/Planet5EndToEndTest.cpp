// Planet 5, the fungal forest, played through --control: it loads with every kind of world object
// it places, its first goals are played as a person would, and after its launch the planet map's
// continue loops back to planet 2 with the level number still counting up.
#include "app/ControlledPlayer.h"
#include "app/GameLevels.h"
#include "app/RunProgram.h"

#include <cmath>
#include <fstream>
#include <map>

namespace
{
// The position key the save gives an object standing at _Position (x and z × 100, floored).
std::string KeyOf(const nlohmann::json& _Position)
{
    return std::to_string((long long)std::floor(_Position[0].get<float>() * 100.f)) +
           std::to_string((long long)std::floor(_Position[2].get<float>() * 100.f));
}

// A short headless run of the forest; the state dump at its end (null when the run failed).
nlohmann::json FirstLook(const TempDir& _Data, int _Level, std::string* _Output = nullptr)
{
    ProgramResult run =
        RunProgram("--headless --frames 30 --level " + std::to_string(_Level) + " --save-dir " +
                   _Data.Path().string() + " --dump-state " + (_Data.Path() / "look.json").string());
    EXPECT_EQ(run.status, 0) << run.output;
    if (_Output)
        *_Output = run.output;
    return nlohmann::json::parse(_Data.Read("look.json"), nullptr, false);
}
} // namespace

TEST(Planet5EndToEndTest, LoadsWithEveryKindOfWorldObject)
{
    TempDir data;
    const int level = LevelNumber("Levels/Level5");
    std::string output;
    const nlohmann::json state = FirstLook(data, level, &output);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
    // The one warning: a level other than the saved one stores nothing.
    EXPECT_EQ(output.find("[warning]"), output.rfind("[warning]")) << output;
    EXPECT_EQ(state["playedLevel"], level);
    EXPECT_GE(state["goal"]["count"].get<int>(), 25);

    std::map<std::string, int> placed;
    for (const nlohmann::json& object : state["objects"])
    {
        ++placed[object["kind"].get<std::string>()];
        // Bubble spots of four and five levels.
        if (object["kind"] == "BubbleSpot")
        {
            EXPECT_GE(object["levels"].get<int>(), 4) << object["name"];
        }
    }
    for (const char* kind :
         {"BubbleSpot", "NeedCurrency", "GrindCurrency", "Currency", "CurrencySpot", "CurrencyZone_Dropable",
          "CurrencyZone_Pickable", "Revivable_Prop", "Revivable_Repairable", "GenerateCurrency",
          "Revivable_Worker", "Revivable_WorkerHouse", "Desk_Character", "RVSpot_Timed", "RVSpot_SingleUse",
          "RVBonus", "RVBonus_Chest", "Revivable_SpaceShip"})
        EXPECT_GE(placed[kind], 1) << kind;
    // Three broods guarding their blockers, two converters, two workers.
    EXPECT_EQ(placed["Enemy"], 12);
    EXPECT_EQ(placed["EnemyCollectible"], 3);
    EXPECT_EQ(placed["Converter"], 2);
    EXPECT_EQ(placed["Revivable_Worker"], 2);
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "SporeNear")["currency"], "Spore");
    EXPECT_EQ(ControlledPlayer::Find(state, "Converter", "SporePress")["output"], 0);
}

TEST(Planet5EndToEndTest, TheFirstGoalsArePlayedOneAfterAnother)
{
    TempDir data;
    ControlledPlayer game(data, "--level " + std::to_string(LevelNumber("Levels/Level5")));
    game.Play();
    nlohmann::json state = game.State();
    EXPECT_EQ(ControlledPlayer::StepOf(state), "CollectSpore");
    EXPECT_EQ(ControlledPlayer::Find(state, "BubbleSpot", "GroveSpot")["inflated"], false);
    EXPECT_EQ(ControlledPlayer::Find(state, "Revivable_Worker", "Worker")["saved"], false);

    // Spores from the cap beside the landing place pay the grove spot.
    game.GrindDown("SporeNear");
    ASSERT_GE(game.PickUp("Spore", 3), 3);
    EXPECT_EQ(ControlledPlayer::StepOf(game.State()), "PayGroveSpot");
    EXPECT_EQ(ControlledPlayer::NeedOf(game.State(), "GroveSpot")["missing"],
              nlohmann::json::parse(R"({"Spore": 3})"));
    state = game.PayAt("GroveSpot");
    EXPECT_EQ(ControlledPlayer::Find(state, "BubbleSpot", "GroveSpot")["inflated"], true);
    EXPECT_EQ(ControlledPlayer::StepOf(state), "SaveWorker");

    // The grove's next level reaches the lost worker: stone from the rock, spores from the grove's cap.
    game.GrindDown("RockNear");
    ASSERT_GE(game.PickUp("Stone", 3), 3);
    game.CloseFirstAdvert();
    game.GrindDown("SporeGrove");
    ASSERT_GE(game.PickUp("Spore", 4), 4);
    game.PayAt("GroveSpot");
    game.Frames(180); // the bubble grows over the worker
    state = game.State();
    EXPECT_EQ(ControlledPlayer::Find(state, "BubbleSpot", "GroveSpot")["radius"], 6.f);
    EXPECT_EQ(ControlledPlayer::Find(state, "Revivable_Worker", "Worker")["saved"], true);
    EXPECT_EQ(ControlledPlayer::StepOf(state), "RepairWorkerHouse");
    EXPECT_EQ(game.Quit(), 0);
}

TEST(Planet5EndToEndTest, AfterItsLaunchTheMapContinuesToPlanetTwoAndTheLevelCountsOn)
{
    TempDir data;
    const int level = LevelNumber("Levels/Level5");
    // Where things stand in the forest, from a first look.
    const nlohmann::json forest = FirstLook(data, level);
    ASSERT_TRUE(forest.is_object());

    // A save in the forest: the landing bubble fully grown, the marsh bubble over the ship (four of
    // its levels paid), the grove's over the first worker (the ship waits for every worker), every
    // brood shot, and the ship paid but for one stone.
    nlohmann::json save = nlohmann::json::object();
    auto set = [&](const std::string& _Key, int _Value) {
        save[_Key] = {{"type", "int"}, {"value", _Value}};
    };
    set("BubbleSpot_" + KeyOf(ControlledPlayer::Find(forest, "BubbleSpot", "LandingSpot")["position"]), 5);
    set("BubbleSpot_" + KeyOf(ControlledPlayer::Find(forest, "BubbleSpot", "MarshSpot")["position"]), 4);
    set("BubbleSpot_" + KeyOf(ControlledPlayer::Find(forest, "BubbleSpot", "GroveSpot")["position"]), 2);
    for (const nlohmann::json& object : forest["objects"])
        if (object["kind"] == "Enemy")
            set("Enemy_" + KeyOf(object["position"]), 1);
    const nlohmann::json need = ControlledPlayer::NeedOf(forest, "SpaceShip");
    ASSERT_TRUE(need.is_object());
    const std::string zone = KeyOf(need["position"]);
    int index = 0;
    for (const char* currency : {"Lumen", "Spore", "Fuel", "Stone"})
    {
        const int count = need["missing"][currency];
        set("Repair_NeedCurrency_" + std::to_string(index++) + "_" + zone,
            std::string(currency) == "Stone" ? count - 1 : count);
    }
    data.Write("save/Save/Level.es3", save.dump());
    data.Write("save/Save/Player.es3",
               R"({"Level": {"type": "int", "value": )" + std::to_string(level) + "}}");

    ControlledPlayer game(data);
    game.Play();
    nlohmann::json state = game.State();
    ASSERT_EQ(state["playedLevel"], level);
    ASSERT_EQ(state["ship"]["state"], "REVIVED");
    for (const nlohmann::json& object : state["objects"])
        if (object["kind"] == "EnemyCollectible")
        {
            EXPECT_EQ(object["blocker"], false) << object["name"];
        }
    game.GrindDown("RockNear");
    ASSERT_GE(game.PickUp("Stone", 1), 1);
    // North through the marsh, round the pillars to their open east side, in to the ship.
    game.WalkTo(0.f, 8.f, 400);
    game.WalkTo(6.8f, 15.f, 400);
    game.WalkTo(7.f, 21.f, 400);
    game.WalkTo(need["position"][0], need["position"][2], 600,
                [](const nlohmann::json& _State) { return _State["phase"] != "GAME"; });
    state = game.RunUntilPhase("LAUNCH", 900);
    ASSERT_EQ(state["phase"], "LAUNCH")
        << state["player"] << ControlledPlayer::NeedOf(state, "SpaceShip") << state["stack"];
    EXPECT_EQ(state["level"], level + 1);

    state = game.RunUntilPhase("META_VIEW", 900);
    ASSERT_EQ(state["phase"], "META_VIEW");
    game.Frames(240);
    ASSERT_EQ(game.Send("click ContinueButton"), "ok");
    game.Frames(30);
    state = game.State();
    EXPECT_EQ(state["phase"], "MAIN_MENU");
    EXPECT_EQ(state["level"], level + 1);
    EXPECT_EQ(state["playedLevel"], level + 1);
    // Planet 2's world: its ice block beside the landing place.
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "IceNear")["currency"], "Ice");
    EXPECT_EQ(game.Quit(), 0);
}
