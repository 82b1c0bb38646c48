// The game's reminders and analytics seen from outside, over two launches of the real program:
// the analytics file reads as one JSON event a line, and each launch replaces the reminders, the
// one that fell due while the game was closed being reported as shown then.
#include "TempDir.h"
#include "app/RunProgram.h"

#include "platform/core/JsonText.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Engine;

namespace
{
std::vector<nlohmann::json> ReadLines(const std::string& _Text)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(_Text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(ParseJsonText(line));
    return lines;
}

int Count(const std::vector<nlohmann::json>& _Events, const std::string& _Name)
{
    return int(std::count_if(_Events.begin(), _Events.end(),
                             [&](const nlohmann::json& _E) { return _E["name"] == _Name; }));
}
} // namespace

TEST(DeviceServicesRunTest, RemindersAndAnalyticsOverTwoLaunches)
{
    TempDir data;
    const std::string args = "--headless --frames 30 --save-dir " + data.Path().string() + " --dump-state " +
                             (data.Path() / "state.json").string();
    ProgramResult first = RunProgram(args);
    ASSERT_EQ(first.status, 0) << first.output;

    const std::vector<nlohmann::json> events = ReadLines(data.Read("analytics.jsonl"));
    ASSERT_FALSE(events.empty());
    for (const nlohmann::json& e : events)
    {
        EXPECT_TRUE(e["time"].is_string() && e["name"].is_string() && e["parameters"].is_object()) << e;
    }
    EXPECT_EQ(Count(events, "mainMenuLoaded"), 1);

    nlohmann::json reminders = ParseJsonText(data.Read("state.json"))["notifications"];
    ASSERT_EQ(reminders.size(), 3u) << reminders;
    const double hours[] = {6, 12, 36};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(reminders[i]["channel"], "Android_channel");
        EXPECT_NEAR(reminders[i]["dueInSeconds"].get<double>(), hours[i] * 3600, 60) << reminders;
    }
    const std::string firstReminder = reminders[0]["title"];

    // Seven hours later: the first reminder was shown while closed, and three new ones count from now.
    ProgramResult second = RunProgram(args + " --clock-offset 25200");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("Shown while the game was closed: \"" + firstReminder + "\""),
              std::string::npos)
        << second.output;
    reminders = ParseJsonText(data.Read("state.json"))["notifications"];
    ASSERT_EQ(reminders.size(), 3u) << reminders;
    EXPECT_NEAR(reminders[0]["dueInSeconds"].get<double>(), 6 * 3600, 60) << reminders;
    EXPECT_EQ(ParseJsonText(data.Read("notifications.json")).size(), 3u);
    EXPECT_EQ(Count(ReadLines(data.Read("analytics.jsonl")), "mainMenuLoaded"), 2) << "appended";
}
