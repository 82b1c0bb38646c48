/*
 * Checks option parsing in process, then runs the whole game without a window and judges it from
 * outside by exit status, output and the files left in its save folder. The expected status is 0
 * for a run that ends normally, 2 when options or the files named by them are refused with the
 * usage text, and 1 when content is broken or the final state dump cannot be written. Runs that
 * get as far as saving are pointed at a TempDir, and runs within one test share that folder when
 * the later ones must find what the earlier ones stored.
 */
#include "TempDir.h"
#include "app/RunProgram.h"

#include "autoplay/Autoplay.h"

#include "game/GameManager.h"
#include "platform/app/CommandLine.h"
#include "platform/save/DateText.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(CommandLineTest, RejectsBadValuesWithOneLine)
{
    struct Case
    {
        std::vector<std::string> args;
        // Matched as a part of the message, so a row may leave out the quoted value, as those with
        // overlong numbers do.
        const char* error;
    };
    // Most rows sit just outside a limit or are numbers with something left over. "nan" compares
    // false with both ends of a range, "1e-46" is too small for a float to hold, and the digits of
    // 99999999999999999999999 overflow a 64-bit integer. In the "--autoplay", "3" row the option
    // takes no value, so the 3 is read as an option of its own.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames needs a positive whole number, not \"0\""},
        {{"--frames", "12x"}, "--frames needs a positive whole number, not \"12x\""},
        {{"--dt", "-1"}, "--dt needs seconds from 0.0001 to 1, not \"-1\""},
        {{"--dt", "nan"}, "--dt needs seconds from 0.0001 to 1, not \"nan\""},
        {{"--dt", "1e-46"}, "--dt needs seconds from 0.0001 to 1, not \"1e-46\""},
        {{"--dt", "0.00009"}, "--dt needs seconds from 0.0001 to 1, not \"0.00009\""},
        {{"--dt", "1.5"}, "--dt needs seconds from 0.0001 to 1, not \"1.5\""},
        {{"--dt", "inf"}, "--dt needs seconds from 0.0001 to 1, not \"inf\""},
        {{"--seed", "-4"}, "--seed needs a whole number, not \"-4\""},
        {{"--clock-offset", "2d"},
         "--clock-offset needs whole seconds from -3162240000 to 3162240000, not \"2d\""},
        {{"--clock-offset", "9999999999"},
         "--clock-offset needs whole seconds from -3162240000 to 3162240000, not \"9999999999\""},
        {{"--log-level", "debug"}, "--log-level is info, warning or error, not \"debug\""},
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs the window"},
        {{"--control", "--input-script", "a.txt"}, "--control and --input-script cannot be used together"},
        {{"--level"}, "--level needs a value"},
        {{"--level", "0"}, "--level needs a whole number from 1 to 1000000, not \"0\""},
        {{"--level", "-2"}, "--level needs a whole number from 1 to 1000000, not \"-2\""},
        {{"--level", "two"}, "--level needs a whole number from 1 to 1000000, not \"two\""},
        {{"--level", "2.5"}, "--level needs a whole number from 1 to 1000000, not \"2.5\""},
        {{"--level", "1000001"}, "--level needs a whole number from 1 to 1000000, not \"1000001\""},
        {{"--level", "99999999999999999999999"}, "--level needs a whole number from 1 to 1000000"},
        {{"--autoplay", "3"}, "unknown option \"3\""},
        {{"--size"}, "--size needs a value"},
        {{"--size", "720"}, "--size needs WIDTHxHEIGHT, each from 16 to 4096, not \"720\""},
        {{"--size", "720x"}, "--size needs WIDTHxHEIGHT, each from 16 to 4096, not \"720x\""},
        {{"--size", "x1280"}, "--size needs WIDTHxHEIGHT, each from 16 to 4096, not \"x1280\""},
        {{"--size", "720X1280"}, "--size needs WIDTHxHEIGHT, each from 16 to 4096, not \"720X1280\""},
        {{"--size", "720x1280x3"}, "--size needs WIDTHxHEIGHT, each from 16 to 4096, not \"720x1280x3\""},
        {{"--size", "-720x1280"}, "--size needs WIDTHxHEIGHT, each from 16 to 4096, not \"-720x1280\""},
        {{"--size", "15x1280"}, "--size needs WIDTHxHEIGHT, each from 16 to 4096, not \"15x1280\""},
        {{"--size", "720x4097"}, "--size needs WIDTHxHEIGHT, each from 16 to 4096, not \"720x4097\""},
        {{"--size", "99999999999999999999x9"}, "--size needs WIDTHxHEIGHT, each from 16 to 4096"},
        {{"--fps"}, "--fps needs a value"},
        {{"--fps", "-1"}, "--fps needs a whole number from 0 (no cap) to 1000, not \"-1\""},
        {{"--fps", "30.5"}, "--fps needs a whole number from 0 (no cap) to 1000, not \"30.5\""},
        {{"--fps", "1001"}, "--fps needs a whole number from 0 (no cap) to 1000, not \"1001\""},
    };
    // The parser learns --level and --autoplay from this list, and Usage prints them from the same
    // list, so both calls below must get it.
    const std::vector<ExtraOption> extra = {GameManager::LevelOption(), Autoplay::Option()};
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, error, extra));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    // The accepted line sits on the limits where it can: the highest level, the smallest width
    // with the greatest height, and 0 for no frame cap.
    auto line = ParseCommandLine({"--headless", "--frames", "5", "--dt", "0.02", "--seed", "9", "--log-level",
                                  "error", "--level", "1000000", "--control", "--autoplay", "--size",
                                  "16x4096", "--fps", "0"},
                                 error, extra);
    // Stops here on failure, since the lines below dereference the result.
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->extra.at("--level"), 1000000u);
    // An option without a value is stored as 1 under its name, dashes included.
    EXPECT_EQ(line->extra.at("--autoplay"), 1u);
    EXPECT_NE(Usage(extra).find("[--level N] [--autoplay] [--help]"), std::string::npos) << Usage(extra);
    EXPECT_TRUE(line->control);
    EXPECT_TRUE(line->headless);
    EXPECT_EQ(*line->frames, 5u);
    EXPECT_EQ(*line->dt, 0.02f);
    EXPECT_EQ(line->seed, 9u);
    EXPECT_EQ(line->logLevel, LogLevel::Error);
    EXPECT_EQ(*line->size, glm::ivec2(16, 4096));
    EXPECT_EQ(*line->fps, 0u);
}

TEST(HeadlessRunTest, RunsSavesReadsBackAndSurvivesADamagedSave)
{
    // All three runs below use this one folder, and their order matters: the first creates the
    // save, the second reads it, the third finds it damaged.
    TempDir data;
    // The frame limit is what ends each run, as nothing else asks the program to quit.
    std::string args = "--headless --frames 120 --save-dir " + data.Path().string();
    ProgramResult first = RunProgram(args);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Phase MAIN_MENU -> MAIN_MENU"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("First frame after "), std::string::npos) << first.output;
    ASSERT_TRUE(data.Exists("Save/Player.es3"));
    EXPECT_NE(data.Read("airlands.log").find("MAIN_MENU"), std::string::npos);

    // This run starts from the file the first one wrote, so an error line here would mean the game
    // cannot read back its own save.
    ProgramResult second = RunProgram(args);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.output.find("[error]"), std::string::npos) << second.output;

    // The text breaks off with two objects still open, so it cannot be parsed as JSON.
    data.Write("Save/Player.es3", "{\"Level\": {\"type\": \"int\"");
    ProgramResult damaged = RunProgram(args);
    // A damaged save must not stop the game: it is reported, yet the run still ends with 0.
    EXPECT_EQ(damaged.status, 0) << damaged.output;
    EXPECT_NE(damaged.output.find("[SaveManager] Error when cache at start : "), std::string::npos)
        << damaged.output;
    // The unreadable file is kept under a new name, so the player's data is not lost when a new
    // save is written.
    EXPECT_TRUE(data.Exists("Save/Player.es3.damaged"));
    // The broken text has no LastDateTime, so finding it proves the file was written anew.
    EXPECT_NE(data.Read("Save/Player.es3").find("LastDateTime"), std::string::npos)
        << "a clean start was stored";
}

TEST(HeadlessRunTest, ClockOffsetShiftsTheStoredDate)
{
    TempDir data;
    // -172800 seconds is two days back.
    ProgramResult run =
        RunProgram("--headless --frames 2 --clock-offset -172800 --save-dir " + data.Path().string());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string save = data.Read("Save/Player.es3");
    // The search for the value starts at LastDateTime, so values of earlier keys are passed over.
    // If the key is missing, the inner search gives npos and the outer one then finds nothing
    // either, so the single check below covers both.
    const size_t at = save.find("\"value\": \"", save.find("LastDateTime"));
    ASSERT_NE(at, std::string::npos) << save;
    // The searched text is 10 characters long, so at + 10 is the first character of the date,
    // which takes 19.
    auto stored = ParseLocalDateTime(save.substr(at + 10, 19));
    ASSERT_TRUE(stored) << save;
    const auto shift =
        std::chrono::duration_cast<std::chrono::seconds>(*stored - std::chrono::system_clock::now());
    // The minute of tolerance covers the time between the game storing the date and the clock
    // being read here.
    EXPECT_NEAR(double(shift.count()), -172800.0, 60.0);
}

TEST(HeadlessRunTest, BadOptionAndBrokenContentStopWithAMessage)
{
    // One bad value for a built-in option and one for an option the game adds, to show that both
    // are refused the same way.
    for (const char* args : {"--headless --frames many", "--headless --level 0"})
    {
        ProgramResult bad = RunProgram(args);
        EXPECT_EQ(bad.status, 2) << args;
        EXPECT_NE(bad.output.find("usage: airlands"), std::string::npos) << args;
        EXPECT_NE(bad.output.find("[--control] [--size WxH] [--fps N] [--level N] [--autoplay] [--help]"),
                  std::string::npos)
            << bad.output;
    }

    // A game manager that makes the level, then one file of the case broken.
    const std::string manager =
        R"({"name": "GM", "components": [{"type": "GameManager", "m_Levels": ["Levels/L1"], "m_FakePlanetNames": ["A"]}]})";
    // One file of the content folder, the text it gets, and how the error must go on after "Broken
    // content: ".
    struct Case
    {
        const char* file;
        std::string text;
        const char* expected;
    };
    // Each message must name the file and, where the JSON itself can be read, the object or asset
    // and the faulty part. 1e400 is beyond the range of a double and so counts as bad JSON. The
    // cut-off L1.json holds 39 characters, which puts its error at column 40, just past the end.
    const Case cases[] = {
        {"scenes/Game.json", R"({"objects": [{"name": "X", "components": [{"type": "Nothing"}]}]})",
         "scenes/Game.json: X: unknown component \"Nothing\""},
        {"scenes/Game.json",
         R"({"objects": [)" + manager +
             R"(, {"name": "X", "components": [{"type": "Circle", "m_Radius": -6}]}]})",
         "scenes/Game.json: X: Circle: m_Radius: a circle needs a radius above 0"},
        {"templates/L.json", R"({"components": [{"type": "Level"}, {"type": "Nothing"}]})",
         "templates/L.json: L: unknown component \"Nothing\""},
        {"templates/L.json", R"({"components": [{"type": "Level"}], "position": [1e400, 0, 0]})",
         "templates/L.json: bad JSON: "},
        {"templates/L.json",
         R"({"components": [{"type": "Level"}, {"type": "SphereCollider", "m_Radius": -1}]})",
         "templates/L.json: L: SphereCollider: m_Radius: must not be negative"},
        {"assets/Levels/L1.json", R"({"type": "LevelData", "m_LevelPrefab": )",
         "assets/Levels/L1.json:1:40: bad JSON"},
        {"assets/Sprites/Icons.json",
         R"({"type": "SpriteSet", "m_Sprites": [{"m_Name": "Gear", "m_Glyph": "g"}]})",
         "assets/Sprites/Icons.json: SpriteSet Sprites/Icons.m_Sprites[0]: m_Glyph: \"g\" is not a "
         "hexadecimal"},
    };
    for (const Case& c : cases)
    {
        // Fresh folders for each case, so a file broken by one cannot cause the error expected of
        // the next.
        TempDir content, data;
        // These three files form a working chain: the scene's manager names Levels/L1, whose data
        // names the template L.
        content.Write("scenes/Game.json", R"({"objects": [)" + manager + "]}");
        content.Write("assets/Levels/L1.json", R"({"type": "LevelData", "m_LevelPrefab": "L"})");
        content.Write("templates/L.json", R"({"components": [{"type": "Level"}]})");
        // Must come after the working files, because it replaces one of them or, for Icons.json,
        // adds another. The case's file is then the one thing wrong.
        content.Write(c.file, c.text);
        ProgramResult broken = RunProgram("--headless --frames 2 --content " + content.Path().string() +
                                          " --save-dir " + data.Path().string());
        EXPECT_EQ(broken.status, 1) << c.text;
        EXPECT_NE(broken.output.find(std::string("[error] Broken content: ") + c.expected), std::string::npos)
            << c.text << "\n"
            << broken.output;
    }
}

TEST(HeadlessRunTest, BadRunFilesStopBeforeTheFirstFrame)
{
    TempDir data;
    // The script's time and action are fine, so the key name is what gets it refused.
    data.Write("bad.txt", "0.5 key Jump\n");
    const std::string save = " --save-dir " + data.Path().string();
    struct Case
    {
        std::string args;
        const char* expected;
    };
    // No frame limit: a run that got past the checks would not end.
    const Case cases[] = {
        {"--input-script /dev/zero", "cannot read the input script /dev/zero"},
        {"--input-script " + data.Path().string(), "cannot read the input script"},
        {"--input-script " + (data.Path() / "bad.txt").string(), "bad.txt: line 1: unknown key \"Jump\""},
        {"--dump-state " + (data.Path() / "none" / "state.json").string(), "--dump-state: no folder"},
    };
    // /dev/zero never ends, so the program has to give up reading by itself. The second case names
    // a folder instead of a file, and the last a dump inside a folder that was never created.
    for (const Case& c : cases)
    {
        ProgramResult run = RunProgram("--headless " + c.args + save);
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: airlands"), std::string::npos) << run.output;
    }

    // /dev/full can be opened but refuses every write as if the disk were full. The check before
    // the first frame therefore passes and the failure shows at the end, with status 1 instead of
    // 2.
    ProgramResult full = RunProgram("--headless --frames 2 --dump-state /dev/full" + save);
    EXPECT_EQ(full.status, 1) << full.output;
    EXPECT_NE(full.output.find("The state dump could not be written to /dev/full"), std::string::npos);
}

TEST(HeadlessRunTest, TermAndHangUpQuitPolitelyAndStoreTheSaves)
{
    for (const char* signal : {"TERM", "HUP"})
    {
        TempDir data;
        // Unlimited frames: only the signal ends it.
        std::string command = std::string("(") + AIRLANDS_BINARY + " --headless --save-dir " +
                              data.Path().string() + " & pid=$!; sleep 1.5; kill -" + signal +
                              " $pid; wait $pid)";
        // The shell starts the game in the background, signals it after 1.5 seconds and waits for
        // it, so the status returned is the game's own. The pause lets the game start up first.
        int raw = std::system(command.c_str());
        // A game killed by the signal would make wait return 128 plus its number, 143 for TERM, so
        // 0 means that it handled the signal and left by itself.
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << signal;
        EXPECT_TRUE(data.Exists("Save/Player.es3")) << signal;
        EXPECT_NE(data.Read("airlands.log").find("Quitting"), std::string::npos) << signal;
    }
}
