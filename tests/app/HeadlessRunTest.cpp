#include "TempDir.h"
#include "app/RunProgram.h"

#include "platform/app/CommandLine.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(CommandLineTest, RejectsBadValuesWithOneLine)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames needs a positive whole number, not \"0\""},
        {{"--frames", "12x"}, "--frames needs a positive whole number, not \"12x\""},
        {{"--dt", "-1"}, "--dt needs seconds above 0 and at most 10, not \"-1\""},
        {{"--dt", "nan"}, "--dt needs seconds above 0 and at most 10, not \"nan\""},
        {{"--seed", "-4"}, "--seed needs a whole number, not \"-4\""},
        {{"--log-level", "debug"}, "--log-level is info, warning or error, not \"debug\""},
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs the window"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    auto line = ParseCommandLine(
        {"--headless", "--frames", "5", "--dt", "0.02", "--seed", "9", "--log-level", "error"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->headless);
    EXPECT_EQ(*line->frames, 5u);
    EXPECT_EQ(*line->dt, 0.02f);
    EXPECT_EQ(line->seed, 9u);
    EXPECT_EQ(line->logLevel, LogLevel::Error);
}

TEST(HeadlessRunTest, RunsSavesReadsBackAndSurvivesADamagedSave)
{
    TempDir data;
    std::string args = "--headless --frames 120 --save-dir " + data.Path().string();
    ProgramResult first = RunProgram(args);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Phase MAIN_MENU -> MAIN_MENU"), std::string::npos) << first.output;
    ASSERT_TRUE(data.Exists("Save/Player.es3"));
    EXPECT_NE(data.Read("airlands.log").find("MAIN_MENU"), std::string::npos);

    ProgramResult second = RunProgram(args);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.output.find("[error]"), std::string::npos) << second.output;

    data.Write("Save/Player.es3", "{\"Level\": {\"type\": \"int\"");
    ProgramResult damaged = RunProgram(args);
    EXPECT_EQ(damaged.status, 0) << damaged.output;
    EXPECT_NE(damaged.output.find("[SaveManager] Error when cache at start : "), std::string::npos)
        << damaged.output;
    EXPECT_TRUE(data.Exists("Save/Player.es3.damaged"));
    EXPECT_NE(data.Read("Save/Player.es3").find("LastDateTime"), std::string::npos)
        << "a clean start was stored";
}

TEST(HeadlessRunTest, BadOptionAndBrokenContentStopWithAMessage)
{
    ProgramResult bad = RunProgram("--headless --frames many");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("usage: airlands"), std::string::npos);

    struct Case
    {
        const char* file;
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"scenes/Game.json", R"({"objects": [{"name": "X", "components": [{"type": "Nothing"}]}]})",
         "scenes/Game.json: X: unknown component \"Nothing\""},
        {"assets/Sprites/Icons.json",
         R"({"type": "SpriteSet", "m_Sprites": [{"m_Name": "Gear", "m_Glyph": "g"}]})",
         "assets/Sprites/Icons.json: SpriteSet Sprites/Icons.m_Sprites[0]: m_Glyph: \"g\" is not a "
         "hexadecimal"},
    };
    for (const Case& c : cases)
    {
        TempDir content, data;
        content.Write("scenes/Game.json", R"({"objects": []})");
        content.Write(c.file, c.json);
        ProgramResult broken = RunProgram("--headless --frames 2 --content " + content.Path().string() +
                                          " --save-dir " + data.Path().string());
        EXPECT_EQ(broken.status, 1) << c.file;
        EXPECT_NE(broken.output.find(c.message), std::string::npos) << broken.output;
    }
}

TEST(HeadlessRunTest, SigtermQuitsPolitelyAndStoresTheSaves)
{
    TempDir data;
    // Unlimited frames: only the signal ends it.
    std::string command = std::string("(") + AIRLANDS_BINARY + " --headless --save-dir " +
                          data.Path().string() + " & pid=$!; sleep 1.5; kill -TERM $pid; wait $pid)";
    int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    EXPECT_TRUE(data.Exists("Save/Player.es3"));
    EXPECT_NE(data.Read("airlands.log").find("Quitting"), std::string::npos);
}
