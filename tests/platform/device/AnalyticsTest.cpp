// The local analytics service: every event is one JSON line in its file, numbers written in their
// shortest form, and a file grown past its cap is set aside at start.
#include "TempDir.h"

#include "platform/core/JsonText.h"
#include "platform/device/Analytics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace Engine;

// The shortest form is the least text that reads back as the same float. 0.1f widened to a double
// would print as 0.10000000149 and so on, which is what the 0.1 and 123.456 cases catch.
TEST(AnalyticsTest, FloatsAreWrittenInTheirShortestForm)
{
    const std::pair<float, const char*> cases[] = {{0.f, "0"},   {12.5f, "12.5"},  {0.1f, "0.1"},
                                                   {-3.f, "-3"}, {1e20f, "1e+20"}, {123.456f, "123.456"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Analytics::FloatText(value), text);
}

TEST(AnalyticsTest, EveryEventIsOneJsonLineOfItsFile)
{
    TempDir dir;
    Analytics::Reset();
    // One line is there before the service opens the file, so the six events below make seven and
    // start at index 1.
    dir.Write("analytics.jsonl", "{\"name\": \"earlier run\"}\n");
    Analytics::SetFile(dir.Path() / "analytics.jsonl");
    Analytics::DesignEvent("Progression:Spot_1", 0.1f);
    Analytics::DesignEvent("Broken", std::nanf(""));
    // The quotes and the line break must be escaped: a raw line break would split the event in two
    // and upset both the parsing and the count.
    Analytics::LevelStarted("2_Goal \"one\"\nline");
    Analytics::RewardedAdSuggested("RVSpot", "DEFAULT");
    Analytics::MainMenuLoaded();
    Analytics::DesignEvent("Cut\xff", 1.f); // not UTF-8: the library would throw writing it
    Analytics::Reset();

    std::istringstream lines(dir.Read("analytics.jsonl"));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);)
        events.push_back(ParseJsonText(line));
    ASSERT_EQ(events.size(), 7u) << "appended after the earlier run's";
    EXPECT_EQ(events[1]["name"], "design");
    // The parsed value is compared with the double 0.1, which matches only if the float was
    // written as 0.1 and not widened first.
    EXPECT_EQ(events[1]["parameters"], (nlohmann::json{{"event", "Progression:Spot_1"}, {"value", 0.1}}));
    // JSON has no NaN, so the value arrives as null and the event itself is kept.
    EXPECT_TRUE(events[2]["parameters"]["value"].is_null());
    EXPECT_EQ(events[3]["parameters"]["level"], "2_Goal \"one\"\nline");
    EXPECT_EQ(events[4]["parameters"],
              (nlohmann::json{{"placement", "RVSpot"}, {"placementType", "DEFAULT"}}));
    EXPECT_EQ(events[5]["name"], "mainMenuLoaded");
    EXPECT_EQ(events[5]["parameters"], nlohmann::json::object());
    // Only the length of the time is checked, since its value differs on every run.
    EXPECT_EQ(events[5]["time"].get<std::string>().size(), 20u) << events[5]["time"];
    // The invalid byte is replaced by U+FFFD, which is these three bytes in UTF-8.
    EXPECT_EQ(events[6]["parameters"]["event"], "Cut\xef\xbf\xbd");
}

TEST(AnalyticsTest, AFileGrownPastItsCapIsSetAsideAtStart)
{
    TempDir dir;
    Analytics::Reset();
    // 2 << 20 is 2,097,152 bytes, enough to be past the cap.
    const std::string old(2 << 20, 'x');
    dir.Write("analytics.jsonl", old);
    Analytics::SetFile(dir.Path() / "analytics.jsonl");
    Analytics::LevelCompleted();
    Analytics::Reset();
    EXPECT_EQ(dir.Read("analytics.jsonl.previous"), old);
    EXPECT_NE(dir.Read("analytics.jsonl").find("levelCompleted"), std::string::npos);
}
