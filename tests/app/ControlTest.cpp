/*
 * Runs the game as a separate program, sends it commands line by line and checks its answers, exit
 * codes and stored files. State() parses the answer to "state", through which the tests look into
 * the running game. Every test keeps saves and captured stderr in a temporary folder of its own,
 * and starting the program again on that folder shows what an earlier run stored. Files are read
 * only after Wait has returned the exit code, when the program has finished writing them.
 */
#include "TempDir.h"
#include "app/ControlledProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
nlohmann::json State(ControlledProgram& _Game)
{
    // Parsing without exceptions turns a malformed answer into a discarded value, which a test can
    // check for.
    return nlohmann::json::parse(_Game.Send("state"), nullptr, false);
}

// Measured over the ground: indices 0 and 2 are x and z, and the height is left out.
float Distance(const nlohmann::json& _A, const nlohmann::json& _B)
{
    return std::hypot(_A[0].get<float>() - _B[0].get<float>(), _A[2].get<float>() - _B[2].get<float>());
}
} // namespace

TEST(ControlTest, PlaysStepByStepAnswersBadCommandsAndKeepsTheSaves)
{
    TempDir data;
    const std::string args = "--headless --save-dir " + (data.Path() / "save").string();
    {
        ControlledProgram game(args, data.Path() / "stderr.txt");
        // The answer gives the frame number and the game time, here one step of 1/60 second in
        // float precision.
        EXPECT_EQ(game.Send("frames 1"), "ok 1 0.01666666753590107");
        nlohmann::json first = State(game);
        ASSERT_FALSE(first.is_discarded());
        EXPECT_EQ(first["frame"], 1);
        EXPECT_EQ(first["phase"], "MAIN_MENU");
        EXPECT_EQ(first["save"]["gameplayStarted"], false);
        // Between commands the game stands still.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Running freely at 60 frames a second, it would have moved on by about 18 frames during
        // the sleep.
        EXPECT_EQ(State(game)["frame"], 1);

        // 1 + 119 = 120. Searching backwards from position 0 only tests the beginning, which
        // leaves the time out of the comparison.
        EXPECT_EQ(game.Send("frames 119").rfind("ok 120 ", 0), 0u);
        EXPECT_TRUE(State(game)["buttons"].contains("PlayButton"));
        EXPECT_EQ(game.Send("click PlayButton"), "ok");
        game.Send("frames 300");
        nlohmann::json playing = State(game);
        ASSERT_EQ(playing["phase"], "GAME");

        // A drag to the right walks the astronaut.
        EXPECT_EQ(game.Send("down 0.5 0.75"), "ok");
        game.Send("frames 1");
        EXPECT_EQ(game.Send("move 0.8 0.75"), "ok");
        game.Send("frames 60");
        EXPECT_EQ(game.Send("up"), "ok");
        nlohmann::json walked = State(game);
        EXPECT_GT(Distance(walked["player"]["position"], playing["player"]["position"]), 1.f);

        // Each command is paired with its complete answer. In the long "jump" case the quoted text
        // is cut after 80 bytes, the escape character counting as one although it is printed as
        // four: 4 + 1 + 3 + 72. The 5000 byte command is refused for its length, before its action
        // is looked at.
        const std::pair<std::string, std::string> bad[] = {
            {"jump", "error unknown action \"jump\""},
            {"frames x", "error frames needs a positive whole number, not \"x\""},
            {"frames -1", "error frames needs a positive whole number, not \"-1\""},
            {"frames 0", "error frames needs a positive whole number, not \"0\""},
            {"frames", "error frames needs a positive whole number, not \"\""},
            {"frames 2 3", "error unexpected \"3\""},
            {"state now", "error unexpected \"now\""},
            {"down 2 0", "error expected X Y as fractions of the screen between 0 and 1"},
            {"key Jump", "error unknown key \"Jump\""},
            {"", "error expected an action"},
            {"jump\x1b[2J" + std::string(100, 'x'),
             "error unknown action \"jump\\x1b[2J" + std::string(72, 'x') + "...\""},
            {std::string(5000, 'x'), "error a command is at most 4096 bytes"},
        };
        for (const auto& [command, answer] : bad)
            EXPECT_EQ(game.Send(command), answer) << command;
        // It goes on from where it was.
        EXPECT_EQ(
            game.Send("frames 1").rfind("ok " + std::to_string(walked["frame"].get<int>() + 1) + " ", 0), 0u);

        EXPECT_EQ(game.Send("quit"), "ok");
        EXPECT_EQ(game.ReadLine(), "") << "nothing after the last answer";
        EXPECT_EQ(game.Wait(), 0);
    }
    // The log went to stderr, the answers alone to stdout.
    EXPECT_NE(data.Read("stderr.txt").find("[info] Quitting"), std::string::npos);

    // Same arguments and same save folder: the started game must come back from what the first run
    // stored.
    ControlledProgram again(args, data.Path() / "stderr.txt");
    EXPECT_EQ(State(again)["save"]["gameplayStarted"], true);
    EXPECT_EQ(again.Send("quit"), "ok");
    EXPECT_EQ(again.Wait(), 0);
}

// Three endings without "quit"; each must still exit with 0, write the player's save and log that
// it is quitting.
TEST(ControlTest, EndOfInputAReaderGoneOrASignalQuitsAndStores)
{
    enum class End
    {
        Input,
        Reader,
        Signal
    };
    for (End end : {End::Input, End::Reader, End::Signal})
    {
        TempDir data;
        ControlledProgram game("--headless --save-dir " + data.Path().string(), data.Path() / "stderr.txt");
        // Closed before the commands go out, so the program finds its reader gone when it answers.
        if (end == End::Reader)
            game.CloseOutput();
        // Both commands are sent at once, so the answers must come back in order, at frames 5 and
        // 10.
        game.Write("frames 5\nframes 5\n");
        if (end != End::Reader)
        {
            EXPECT_EQ(game.ReadLine().rfind("ok 5 ", 0), 0u);
            EXPECT_EQ(game.ReadLine().rfind("ok 10 ", 0), 0u);
        }
        // Waiting for a command, the input left open.
        if (end == End::Signal)
            game.Signal(SIGTERM);
        else
            game.CloseInput();
        // The number tells which ending failed, as a scoped enum does not print by itself.
        EXPECT_EQ(game.Wait(), 0) << int(end);
        EXPECT_TRUE(data.Exists("Save/Player.es3")) << int(end);
        EXPECT_NE(data.Read("airlands.log").find("Quitting"), std::string::npos) << int(end);
    }
}

TEST(ControlTest, TheWindowRunsFramesWhenAskedOnAFixedFrameTime)
{
    TempDir data;
    ControlledProgram game("--save-dir " + data.Path().string(), data.Path() / "stderr.txt");
    // Three steps of 0.01666666753590107 add up to this value, so the window run uses the same
    // fixed step as the headless one, whatever the real time between frames.
    EXPECT_EQ(game.Send("frames 3"), "ok 3 0.05000000260770321");
    EXPECT_EQ(game.Send("quit"), "ok");
    EXPECT_EQ(game.Wait(), 0) << data.Read("stderr.txt");
}

TEST(ControlTest, BrokenContentAnswersNothing)
{
    TempDir content, data;
    // The scene is valid JSON but names a component type that is not registered, so loading it has
    // to fail.
    content.Write("scenes/Game.json", R"({"objects": [{"name": "X", "components": [{"type": "Nothing"}]}]})");
    ControlledProgram game("--headless --content " + content.Path().string() + " --save-dir " +
                               data.Path().string(),
                           data.Path() / "stderr.txt");
    // Written without waiting for an answer, since none is due: the output ends and ReadLine gives
    // an empty string.
    game.Write("state\n");
    EXPECT_EQ(game.ReadLine(), "");
    EXPECT_EQ(game.Wait(), 1);
    EXPECT_NE(data.Read("stderr.txt").find("[error] Broken content: scenes/Game.json"), std::string::npos);
}

TEST(ControlTest, LevelOptionPlaysThatLevelAndLeavesTheSavedOne)
{
    TempDir data;
    struct Case
    {
        const char* args;
        int played;
        float outpostX; // the second circle: level 1's outpost (west), level 2's plateau (east)
    };
    // Three levels, looping from the second: level 4 is level 2 again.
    const Case cases[] = {
        {"--level 2", 2, 15.5f}, {"--level 4", 4, 15.5f}, {"", 1, -9.f}, {"--level 1", 1, -9.f}};
    // All runs share one save folder. The saved level staying 1 after the runs with --level 2 and
    // --level 4 shows that the option was not stored.
    for (const Case& c : cases)
    {
        ControlledProgram game("--headless --save-dir " + data.Path().string() + " " + c.args,
                               data.Path() / "stderr.txt");
        game.Send("frames 2");
        nlohmann::json state = State(game);
        EXPECT_EQ(state["playedLevel"], c.played) << c.args;
        EXPECT_EQ(state["level"], 1) << c.args;
        // Fatal, because the next check reads the second entry.
        ASSERT_EQ(state["circles"].size(), 3u) << c.args;
        EXPECT_FLOAT_EQ(state["circles"][1]["x"].get<float>(), c.outpostX) << c.args;
        EXPECT_EQ(game.Send("quit"), "ok");
        EXPECT_EQ(game.Wait(), 0);
    }
}

TEST(ControlTest, AnotherLevelPlayedFromTheCommandLineLeavesTheSavesAlone)
{
    TempDir data;
    // Each call is a complete run on the same folder, finished before it returns, so its files can
    // be compared afterwards.
    auto run = [&](const std::string& _Args)
    {
        ControlledProgram game("--headless --save-dir " + data.Path().string() + " " + _Args,
                               data.Path() / "stderr.txt");
        game.Send("frames 30");
        EXPECT_EQ(game.Send("quit"), "ok");
        EXPECT_EQ(game.Wait(), 0);
    };
    // A normal run first, to create the saves that the second run must leave byte for byte the
    // same.
    run("");
    const std::string player = data.Read("Save/Player.es3"), level = data.Read("Save/Level.es3");
    // Read gives an empty string for a missing file, so without this two absent saves would
    // compare as equal.
    ASSERT_FALSE(player.empty());
    run("--level 2");
    EXPECT_EQ(data.Read("Save/Player.es3"), player);
    EXPECT_EQ(data.Read("Save/Level.es3"), level);
    EXPECT_NE(data.Read("stderr.txt").find("this run stores nothing"), std::string::npos);
}
