// Planet 2 played through --control: it loads with every kind of world object, and its first goals
// are played as a person would — chip ice, pay the frosty spot, break a rock, grow the air towards
// the ridge — each goal handing over to the next.
#include "app/ControlledPlayer.h"
#include "app/RunProgram.h"

#include <set>

namespace
{
// Checks what the open need of _Owner asks for, then pays it; returns the state after.
nlohmann::json PayAt(ControlledPlayer& _Game, const std::string& _Owner, const nlohmann::json& _Missing)
{
    EXPECT_EQ(ControlledPlayer::NeedOf(_Game.State(), _Owner)["missing"], _Missing) << _Owner;
    return _Game.PayAt(_Owner);
}

} // namespace

TEST(Planet2EndToEndTest, LoadsWithEveryKindOfWorldObject)
{
    TempDir data;
    ProgramResult run = RunProgram("--headless --frames 30 --level 2 --save-dir " + data.Path().string() +
                                   " --dump-state " + (data.Path() / "state.json").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    const nlohmann::json state = nlohmann::json::parse(data.Read("state.json"), nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["playedLevel"], 2);
    EXPECT_GE(state["goal"]["count"].get<int>(), 12);

    std::set<std::string> kinds;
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
                             "Revivable_Bridge",
                             "Revivable_Barrage",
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
        EXPECT_EQ(kinds.count(kind), 1u) << kind;

    // Bubble spots of several levels, ice of its own, and the ship's spot kept for the spaceship.
    int levels = 0;
    for (const nlohmann::json& object : state["objects"])
        if (object["kind"] == "BubbleSpot")
            levels += object["levels"].get<int>();
    EXPECT_GE(levels, 10);
    EXPECT_TRUE(ControlledPlayer::Find(state, "GrindCurrency", "IceNear")["currency"] == "Ice");
    EXPECT_TRUE(ControlledPlayer::Find(state, "Currency", "ProbeMetal").is_object());
}

TEST(Planet2EndToEndTest, TheFirstGoalsArePlayedOneAfterAnother)
{
    TempDir data;
    ControlledPlayer game(data, "--level 2");
    game.Play();
    nlohmann::json state = game.State();
    EXPECT_EQ(ControlledPlayer::StepOf(state), "CollectIce");
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "IceWest")["grindable"], false);
    EXPECT_EQ(ControlledPlayer::Find(state, "BubbleSpot", "FrostSpot")["inflated"], false);

    // Ice from the block beside the landing place pays the frosty spot, whose air revives the ice
    // block to the west.
    game.GrindDown("IceNear");
    ASSERT_GE(game.PickUp("Ice", 3), 3);
    EXPECT_EQ(ControlledPlayer::StepOf(game.State()), "PayFrostSpot");
    state = PayAt(game, "FrostSpot", nlohmann::json::parse(R"({"Ice": 3})"));
    const nlohmann::json frost = ControlledPlayer::Find(state, "BubbleSpot", "FrostSpot");
    EXPECT_EQ(frost["inflated"], true);
    EXPECT_FLOAT_EQ(frost["radius"].get<float>(), 4.5f);
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "IceWest")["grindable"], true);
    EXPECT_EQ(ControlledPlayer::StepOf(state), "CollectStone");

    game.GrindDown("RockNear");
    ASSERT_GE(game.PickUp("Stone", 4), 4);
    EXPECT_EQ(ControlledPlayer::StepOf(game.State()), "PayRidgeSpot");

    game.CloseFirstAdvert();
    game.GrindDown("IceWest");
    ASSERT_GE(game.PickUp("Ice", 2), 2);
    state = PayAt(game, "RidgeSpot", nlohmann::json::parse(R"({"Ice": 2, "Stone": 4})"));
    EXPECT_EQ(ControlledPlayer::Find(state, "BubbleSpot", "RidgeSpot")["inflated"], true);
    EXPECT_EQ(ControlledPlayer::StepOf(state), "GoToDesk");
    EXPECT_EQ(state["goal"]["index"], 4);
    EXPECT_EQ(game.Quit(), 0);
}
