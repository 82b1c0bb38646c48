// Planet 3 played through --control: the volcanic planet loads with every kind of world object it
// places, and its first goals are played as a person would — chip obsidian, pay the cinder spot —
// each goal handing over to the next, up to the obsidian drill the spot's air revives.
#include "app/ControlledPlayer.h"
#include "app/RunProgram.h"

#include <set>

TEST(Planet3EndToEndTest, LoadsWithEveryKindOfWorldObject)
{
    TempDir data;
    ProgramResult run = RunProgram("--headless --frames 30 --level 3 --save-dir " + data.Path().string() +
                                   " --dump-state " + (data.Path() / "state.json").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    // The one warning expected: a --level run stores nothing.
    EXPECT_EQ(run.output.find("[warning]"), run.output.rfind("[warning]")) << run.output;
    const nlohmann::json state = nlohmann::json::parse(data.Read("state.json"), nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["playedLevel"], 3);

    std::set<std::string> kinds;
    for (const nlohmann::json& object : state["objects"])
        kinds.insert(object["kind"].get<std::string>());
    for (const char* kind :
         {"BubbleSpot",       "NeedCurrency",          "GrindCurrency",         "Currency",
          "CurrencySpot",     "CurrencyZone_Dropable", "CurrencyZone_Pickable", "Revivable_Prop",
          "Revivable_Bridge", "Revivable_Barrage",     "Revivable_SpaceShip",   "GenerateCurrency",
          "Converter",        "Revivable_Worker",      "Revivable_WorkerHouse", "Enemy",
          "EnemyCollectible", "Desk_Character",        "RVSpot_Timed",          "RVSpot_SingleUse"})
        EXPECT_EQ(kinds.count(kind), 1u) << kind;

    // More bubble levels than the ice planet, spots of three and four levels, and obsidian of its own.
    int levels = 0;
    for (const nlohmann::json& object : state["objects"])
        if (object["kind"] == "BubbleSpot")
        {
            EXPECT_GE(object["levels"].get<int>(), 3) << object["name"];
            levels += object["levels"].get<int>();
        }
    EXPECT_GE(levels, 16);
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "ObsidianNear")["currency"], "Obsidian");
    EXPECT_EQ(ControlledPlayer::Find(state, "BubbleSpot", "VentSpot")["levels"], 4);
}

TEST(Planet3EndToEndTest, TheFirstGoalsArePlayedOneAfterAnother)
{
    TempDir data;
    ControlledPlayer game(data, "--level 3");
    game.Play();
    game.CloseFirstAdvert(); // before it can pause the play below
    nlohmann::json state = game.State();
    EXPECT_EQ(ControlledPlayer::StepOf(state), "CollectObsidian");
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "ObsidianCinder")["grindable"], false);

    // Obsidian from the boulder beside the landing place pays the cinder spot, whose air revives the
    // obsidian boulder to the east and the drill beside it.
    game.GrindDown("ObsidianNear");
    ASSERT_GE(game.PickUp("Obsidian", 4), 4);
    EXPECT_EQ(ControlledPlayer::StepOf(game.State()), "PayCinderSpot");
    EXPECT_EQ(ControlledPlayer::NeedOf(game.State(), "CinderSpot")["missing"],
              nlohmann::json::parse(R"({"Obsidian": 3})"));
    state = game.PayAt("CinderSpot");
    const nlohmann::json cinder = ControlledPlayer::Find(state, "BubbleSpot", "CinderSpot");
    EXPECT_EQ(cinder["inflated"], true);
    EXPECT_FLOAT_EQ(cinder["radius"].get<float>(), 4.5f);
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "ObsidianCinder")["grindable"], true);
    EXPECT_EQ(ControlledPlayer::StepOf(state), "UnlockDrill");

    // The drill beside the obsidian boulder revives with the spot and asks for basalt and obsidian.
    EXPECT_EQ(ControlledPlayer::NeedOf(state, "ObsidianDrill")["missing"],
              nlohmann::json::parse(R"({"Obsidian": 2, "Stone": 3})"));
    EXPECT_EQ(ControlledPlayer::NeedOf(state, "ObsidianDrill")["enabled"], true);
    EXPECT_EQ(state["goal"]["index"], 2);
    EXPECT_EQ(game.Quit(), 0);
}
