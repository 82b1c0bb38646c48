// The game playing itself: headless from a fresh save through planet 1 to planet 2, and taken over by a
// tool through --control.
#include "TempDir.h"
#include "app/ControlledPlayer.h"
#include "app/RunProgram.h"

#include <fstream>

TEST(AutoplayEndToEndTest, PlaysPlanetOneToItsLaunchFromAFreshSave)
{
    TempDir data;
    const std::filesystem::path dump = data.Path() / "dump.json";
    // 250 seconds of frames at a coarse step (the adverts hold the game for some of them): planet 1's
    // goals, the ship's take-off and the planet map's continue into planet 2.
    const ProgramResult run = RunProgram("--headless --autoplay --frames 5000 --dt 0.05 --save-dir " +
                                         (data.Path() / "save").string() + " --dump-state " + dump.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Autoplay stuck"), std::string::npos) << run.output;
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["level"], 2);
    EXPECT_EQ(state["playedLevel"], 2);
    EXPECT_EQ(state["phase"], "GAME");
    EXPECT_TRUE(state["autoplay"]["stuck"].is_null());
    EXPECT_EQ(state["upgrades"]["Speed"], 1) << "it bought speed at the desk";
    for (const char* step : {"CollectStone", "CollectWood", "PayEastSpot", "ZoomOut", "RepairSpaceShip"})
        EXPECT_NE(run.output.find(std::string("Autoplay: goal ") + step + " reached"), std::string::npos)
            << step;
}

TEST(AutoplayEndToEndTest, AControlInputCommandTakesOver)
{
    TempDir data;
    ControlledPlayer game(data, "--autoplay");
    game.Frames(600);
    nlohmann::json state = game.State();
    EXPECT_EQ(state["phase"], "GAME") << "it pressed PLAY";
    EXPECT_NE(state["autoplay"]["state"], "stopped");

    // "frames" and "state" leave it playing; an input command stops it for good.
    EXPECT_EQ(game.Send("up"), "ok");
    game.Frames(30);
    state = game.State();
    EXPECT_EQ(state["autoplay"]["state"], "stopped");
    const nlohmann::json at = state["player"]["position"];
    game.Frames(120);
    EXPECT_EQ(game.State()["player"]["position"], at) << "nobody steers any more";
    EXPECT_EQ(game.Quit(), 0);
}

TEST(AutoplayEndToEndTest, RefusesASecondSourceOfInput)
{
    TempDir data;
    data.Write("script.txt", "0 tap 0.5 0.5\n");
    const ProgramResult run =
        RunProgram("--headless --autoplay --frames 5 --input-script " +
                   (data.Path() / "script.txt").string() + " --save-dir " + data.Path().string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("--autoplay and --input-script cannot be used together"), std::string::npos)
        << run.output;
}
