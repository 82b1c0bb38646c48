// Planet 4, the desert, played through --control: it loads with every kind of world object it places,
// its machines chained sand to glass to crystal, and its first goals are played as a person would —
// dig sand from the dune, then pay the dune spot, whose air wakes the sand pump for the next goal.
#include "app/ControlledPlayer.h"
#include "app/GameLevels.h"
#include "app/RunProgram.h"

#include <algorithm>
#include <set>
#include <sstream>

TEST(Planet4EndToEndTest, LoadsWithEveryKindOfWorldObject)
{
    TempDir data;
    const int level = LevelNumber("Levels/Level4");
    ProgramResult run =
        RunProgram("--headless --frames 30 --level " + std::to_string(level) + " --save-dir " +
                   data.Path().string() + " --dump-state " + (data.Path() / "state.json").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    // The one warning a --level run gives: it stores nothing.
    std::istringstream log(run.output);
    for (std::string line; std::getline(log, line);)
        if (line.find("[warning]") != std::string::npos)
        {
            EXPECT_NE(line.find("this run stores nothing"), std::string::npos) << line;
        }
    const nlohmann::json state = nlohmann::json::parse(data.Read("state.json"), nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["playedLevel"], level);
    EXPECT_GE(state["goal"]["count"].get<int>(), 25);

    std::multiset<std::string> kinds;
    for (const nlohmann::json& object : state["objects"])
        kinds.insert(object["kind"].get<std::string>());
    for (const char* kind : {"BubbleSpot",
                             "NeedCurrency",
                             "GrindCurrency",
                             "Currency",
                             "CurrencySpot",
                             "CurrencyZone_Dropable",
                             "CurrencyZone_Pickable",
                             "Revivable_Prop",
                             "Revivable_Repairable",
                             "Revivable_FollowPath",
                             "Revivable_Exploitable",
                             "GenerateCurrency",
                             "Converter",
                             "Revivable_Worker",
                             "Revivable_WorkerHouse",
                             "Enemy",
                             "EnemyCollectible",
                             "Desk_Character",
                             "RVSpot_Timed",
                             "RVSpot_SingleUse",
                             "RVBonus",
                             "RVBonus_Chest"})
        EXPECT_GE(kinds.count(kind), 1u) << kind;
    // Two workers with their houses, two nests each guarding its blocker, two converters.
    EXPECT_EQ(kinds.count("Revivable_Worker"), 2u);
    EXPECT_EQ(kinds.count("Revivable_WorkerHouse"), 2u);
    EXPECT_EQ(kinds.count("EnemyCollectible"), 2u);

    // Four bubble spots of four levels each; sand from the dunes, glass from sand, crystal from glass.
    for (const nlohmann::json& object : state["objects"])
        if (object["kind"] == "BubbleSpot")
        {
            EXPECT_EQ(object["levels"], 4) << object["name"];
        }
    EXPECT_EQ(kinds.count("BubbleSpot"), 4u);
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "DuneNear")["currency"], "Sand");
    EXPECT_EQ(ControlledPlayer::Find(state, "Converter", "Glassworks")["makes"], "Glass");
    EXPECT_EQ(ControlledPlayer::Find(state, "Converter", "Lensworks")["makes"], "Crystal");
    EXPECT_EQ(ControlledPlayer::Find(state, "Converter", "Lensworks")["input"],
              nlohmann::json::parse(R"({"Glass": 0, "Stone": 0})"));
    for (const char* nest : {"WestNest", "NorthNest"})
        EXPECT_EQ(ControlledPlayer::Find(state, "EnemyCollectible", nest)["blocker"], true) << nest;
}

TEST(Planet4EndToEndTest, TheFirstGoalsArePlayedOneAfterAnother)
{
    TempDir data;
    ControlledPlayer game(data, "--level " + std::to_string(LevelNumber("Levels/Level4")));
    game.Play();
    nlohmann::json state = game.State();
    EXPECT_EQ(ControlledPlayer::StepOf(state), "CollectSand");
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "DuneEast")["grindable"], false);
    EXPECT_EQ(ControlledPlayer::Find(state, "GenerateCurrency", "SandPump")["unlocked"], false);

    // The dune beside the landing place gives the sand that pays the dune spot, whose air revives the
    // dune to the east and the sand pump.
    game.GrindDown("DuneNear");
    ASSERT_GE(game.PickUp("Sand", 4), 4);
    EXPECT_EQ(ControlledPlayer::StepOf(game.State()), "PayDuneSpot");
    EXPECT_EQ(ControlledPlayer::NeedOf(game.State(), "DuneSpot")["missing"],
              nlohmann::json::parse(R"({"Sand": 4})"));
    state = game.PayAt("DuneSpot");
    const nlohmann::json dune = ControlledPlayer::Find(state, "BubbleSpot", "DuneSpot");
    EXPECT_EQ(dune["inflated"], true);
    EXPECT_FLOAT_EQ(dune["radius"].get<float>(), 4.5f);
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "DuneEast")["grindable"], true);
    EXPECT_EQ(ControlledPlayer::StepOf(state), "UnlockSandPump");

    EXPECT_EQ(ControlledPlayer::Find(state, "Revivable", "SandPump")["revived"], true);
    EXPECT_EQ(ControlledPlayer::NeedOf(state, "SandPump")["missing"],
              nlohmann::json::parse(R"({"Sand": 5})"));
    EXPECT_EQ(state["goal"]["index"], 2);
    EXPECT_EQ(game.Quit(), 0);
}
