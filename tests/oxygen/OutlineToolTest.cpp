/*
 * Runs the built outline program as a separate process, feeding it JSON on standard input, and
 * checks its exit status and exact text. Both tests go through one helper and are skipped when the
 * program hasn't been built.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// The status stays -1 when the process didn't exit normally, for instance when a signal ended it.
struct ToolRun
{
    int m_Status = -1;
    std::string m_Output;
};

// The tool is built with the game, beside the game binary's folder.
std::filesystem::path ToolPath()
{
    return std::filesystem::path(AIRLANDS_BINARY).parent_path().parent_path() /
           "tools/outline/airlands-outline";
}

ToolRun RunTool(const std::string& _Input)
{
    // The process id keeps test processes running at the same time from sharing an input file.
    std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("outline-input-" + std::to_string(::getpid()));
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // command reads it.
    std::ofstream(input) << _Input;
    // Error output is joined to standard output, as the pipe carries only the latter.
    std::string command = ToolPath().string() + " < " + input.string() + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        run.m_Output.append(buffer, read);
    int status = ::pclose(pipe);
    run.m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove(input);
    return run;
}
} // namespace

TEST(OutlineToolTest, PrintsTheGroupsOfALayout)
{
    if (!std::filesystem::exists(ToolPath()))
        GTEST_SKIP() << "build airlands-outline first";
    // The offset of 20 is longer than any arc here, so each arc gives just its two ends to the
    // hull. The inactive third circle leaves no trace, and the player appears as circle -1.
    ToolRun run =
        RunTool(R"({"circles":[{"x":0,"z":0,"r":2},{"x":2,"z":0,"r":2,"active":true,"passive":false},
                                          {"x":9,"z":0,"r":1,"active":false}],
                              "player":{"x":20,"z":0,"r":1},"perimeterOffset":20,"safeAngle":0})");
    EXPECT_EQ(run.m_Status, 0) << run.m_Output;
    EXPECT_EQ(run.m_Output,
              "{\"groups\":["
              "{\"arcs\":[{\"circle\":1,\"from\":240,\"to\":120},{\"circle\":0,\"from\":60,\"to\":300}],"
              "\"hull\":[[1.0000002,1.7320509],[0.9999999,-1.7320508],[0.99999994,-1.7320509],[0.9999998,1."
              "7320509]]},"
              "{\"arcs\":[{\"circle\":-1,\"from\":0,\"to\":360}],\"hull\":[[21,0],[21,-1.7484555e-07]]}]}\n");
}

TEST(OutlineToolTest, RejectsBadInputWithOneLineAndStatus2)
{
    if (!std::filesystem::exists(ToolPath()))
        GTEST_SKIP() << "build airlands-outline first";
    struct Case
    {
        const char* m_Input;
        const char* m_Message;
    };
    for (const Case& c : {Case{"not json", "not JSON"}, Case{"[1]", "not a JSON object"},
                          Case{R"({"circles":[{"x":0,"r":1}]})", "circles[0]: missing \"z\""},
                          Case{R"({"circles":[{"x":0,"z":0,"r":-1}]})", "circles[0].r: negative radius"},
                          Case{R"({"circles":[{"x":0,"z":"a","r":1}]})", "circles[0].z: not a number"},
                          Case{R"({"circles":[{"x":1e39,"z":0,"r":1}]})", "circles[0].x: not a finite float"},
                          Case{R"({"circles":[],"player":{"x":0,"z":0}})", "player: missing \"r\""},
                          Case{R"({"circles":[],"perimeterOffset":0})", "perimeterOffset: not positive"}})
    {
        SCOPED_TRACE(c.m_Input);
        ToolRun run = RunTool(c.m_Input);
        EXPECT_EQ(run.m_Status, 2);
        EXPECT_NE(run.m_Output.find(c.m_Message), std::string::npos) << run.m_Output;
        // The first newline must be the last character, so there is exactly one line. Empty output
        // would pass here, npos being equal to 0 - 1, but fails the message check above.
        EXPECT_EQ(run.m_Output.find('\n'), run.m_Output.size() - 1) << run.m_Output;
    }
}
