#include "TempDir.h"
#include "app/RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace
{
// Runs the headless game from a fresh save with the script and returns its dumped state.
nlohmann::json RunScript(const std::string& _Script, int _Frames)
{
    TempDir data;
    std::string dump = (data.Path() / "state.json").string();
    ProgramResult run = RunProgram(
        "--headless --frames " + std::to_string(_Frames) + " --save-dir " + (data.Path() / "save").string() +
        " --input-script " + AIRLANDS_SOURCE_DIR + "/tests/app/scripts/" + _Script + " --dump-state " + dump);
    EXPECT_EQ(run.status, 0) << run.output;
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
}

float Distance(const nlohmann::json& _Position)
{
    return std::hypot(_Position[0].get<float>(), _Position[2].get<float>());
}
} // namespace

TEST(EndToEndTest, PlayWalkOutOfTheCircleDieAndRespawn)
{
    // 15 s: the play button glided the camera into the game, the astronaut walked out of the
    // starting circle (radius 6) and its air is nearly gone.
    nlohmann::json outside = RunScript("walk-out-and-die.txt", 900);
    ASSERT_FALSE(outside.is_discarded());
    EXPECT_EQ(outside["phase"], "GAME");
    EXPECT_EQ(outside["level"], 1);
    EXPECT_GT(Distance(outside["player"]["position"]), 6.f);
    EXPECT_LT(outside["player"]["life"].get<float>(), 0.3f * outside["player"]["lifeBase"].get<float>());
    ASSERT_EQ(outside["circles"].size(), 3u); // the starting circle, the outpost's, the worker's passive one
    EXPECT_EQ(outside["circles"][0]["r"], 6.f);
    EXPECT_NE(std::find(outside["views"].begin(), outside["views"].end(), "ProgressionView"),
              outside["views"].end());

    // 21 s: it died and stands again at the player spot with full life.
    nlohmann::json respawned = RunScript("walk-out-and-die.txt", 1260);
    ASSERT_FALSE(respawned.is_discarded());
    EXPECT_EQ(respawned["phase"], "GAME");
    EXPECT_LT(Distance(respawned["player"]["position"]), 0.5f);
    EXPECT_EQ(respawned["player"]["state"], "SPAWN");
    EXPECT_EQ(respawned["player"]["life"], respawned["player"]["lifeBase"]);
}
