// The local notification service: due notifications are shown and leave the schedule, the schedule
// outlives the program in its file (what fell due meanwhile is dropped as shown, a damaged file is
// set aside), and the desktop presenter hands the texts to notify-send as they are.
#include "TempDir.h"

#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/device/Notifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace Engine;
using namespace std::chrono_literals;

namespace
{
// The fire time is counted from WallClock::Now, so it depends on the offset in force when this is
// called. Tests make a notification due by moving the offset afterwards.
Notifications::Notification Reminder(const std::string& _Title, std::chrono::seconds _In)
{
    Notifications::Notification n;
    n.channel = "Main";
    n.title = _Title;
    n.text = "text of " + _Title;
    n.fireTime = WallClock::Now() + _In;
    return n;
}

std::vector<std::string> Titles(const std::vector<Notifications::Notification>& _List)
{
    std::vector<std::string> titles;
    for (const auto& n : _List)
        titles.push_back(n.title);
    return titles;
}
} // namespace

class NotificationsTest : public ::testing::Test
{
protected:
    TempDir m_Dir;
    // Titles in the order the presenter received them. It stands in for the desktop, so most tests
    // show nothing on screen.
    std::vector<std::string> m_Presented;

    void SetUp() override
    {
        // The service is reached through static functions and keeps its state between tests, so
        // each one starts and ends with a reset.
        Notifications::Reset();
        Notifications::RegisterChannel({"Main", "Main", "", 4});
        Notifications::SetPresenter([this](const Notifications::Notification& _N)
                                    { m_Presented.push_back(_N.title); });
    }
    void TearDown() override
    {
        // The offset applies to the whole program, and left in place it would shift the time for
        // later tests.
        WallClock::SetOffset(0s);
        Notifications::Reset();
    }
    std::filesystem::path File() const { return m_Dir.Path() / "notifications.json"; }
};

TEST_F(NotificationsTest, DueNotificationsAreShownOnceAndLeaveTheSchedule)
{
    Notifications::Schedule(Reminder("soon", 60s));
    Notifications::Schedule(Reminder("later", 3600s));
    Notifications::Tick();
    EXPECT_TRUE(m_Presented.empty());

    // One second past "soon" at 60 s and far short of "later" at 3600 s. The second Tick shows
    // that a notification is not presented again.
    WallClock::SetOffset(61s);
    Notifications::Tick();
    Notifications::Tick();
    EXPECT_EQ(m_Presented, std::vector<std::string>{"soon"});
    EXPECT_EQ(Titles(Notifications::Scheduled()), std::vector<std::string>{"later"});
    EXPECT_EQ(Titles(Notifications::Shown()), std::vector<std::string>{"soon"});

    Notifications::CancelAll();
    // Well past the 3600 s of "later", so it would be presented now had CancelAll left it in the
    // schedule.
    WallClock::SetOffset(7200s);
    Notifications::Tick();
    EXPECT_EQ(m_Presented.size(), 1u);
}

TEST_F(NotificationsTest, UnknownChannelIsWarnedButScheduled)
{
    Log::Capture log;
    Notifications::Notification n = Reminder("stray", 60s);
    n.channel = "Nowhere";
    Notifications::Schedule(n);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No channel \"Nowhere\""));
    EXPECT_EQ(Notifications::Scheduled().size(), 1u);
}

TEST_F(NotificationsTest, TheScheduleOutlivesTheProgramAndWhatFellDueMeanwhileIsDropped)
{
    // From here on the schedule is also kept in the file, which survives the Reset that plays the
    // end of the program.
    Notifications::SetFile(File());
    Notifications::Schedule(Reminder("in an hour", 3600s));
    Notifications::Schedule(Reminder("tomorrow", 86400s));

    // The next launch, two hours later.
    Notifications::Reset();
    // 7200 s is past the first notification at 3600 s but not the second at 86400 s. The offset is
    // set before SetFile because loading is what sorts out those already due.
    WallClock::SetOffset(7200s);
    Log::Capture log;
    Notifications::SetFile(File());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Shown while the game was closed: \"in an hour\""));
    ASSERT_EQ(Titles(Notifications::Scheduled()), std::vector<std::string>{"tomorrow"});
    EXPECT_EQ(Notifications::Scheduled()[0].text, "text of tomorrow");
    EXPECT_TRUE(m_Presented.empty()) << "a phone showed it already";

    // A new one gets an id of its own; cancelling empties the file too.
    int id = Notifications::Schedule(Reminder("again", 60s));
    // The restored "tomorrow" is still first in the list, and its id came from the file. The new
    // id must not collide with it.
    EXPECT_NE(id, Notifications::Scheduled()[0].id);
    Notifications::CancelAll();
    Notifications::Reset();
    // Read back after another Reset, so an empty list can only come from the file.
    Notifications::SetFile(File());
    EXPECT_TRUE(Notifications::Scheduled().empty());
}

TEST_F(NotificationsTest, DamagedScheduleIsSetAsideAndNothingIsScheduled)
{
    // The inside of an entry without braces or a fireTime. Each case adds what it needs, and the
    // first stays unclosed to be invalid JSON.
    const std::string entry = R"("id": 1, "channel": "Main", "title": "t", "text": "x")";
    // The file's text and a part of the error expected for it. The cases go from broken syntax
    // through a wrong top-level type to single fields with unusable values.
    const std::pair<std::string, const char*> cases[] = {
        {"[{" + entry, "not valid JSON"},
        {R"({"id": 1})", "not a list of notifications"},
        {"[{" + entry + R"(, "fireTime": 1.5e300}])", "fireTime 1.5e+300 is not a time"},
        {"[{" + entry + R"(, "fireTime": 99999999999999}])", "fireTime 99999999999999 is not a time"},
        {"[{" + entry + R"(, "fireTime": -5}])", "is not a time"},
        {R"([{"id": 1, "channel": "Main", "fireTime": 4000000000}])", "title"},
        {"[{" + entry + R"(, "fireTime": "soon"}])", "is not a time"},
    };
    for (const auto& [text, expected] : cases)
    {
        Notifications::Reset();
        m_Dir.Write("notifications.json", text);
        Log::Capture log;
        Notifications::SetFile(File());
        EXPECT_TRUE(Notifications::Scheduled().empty()) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, expected)) << text;
        // The bad text is kept unchanged, and each round expects its own, so a later damaged file
        // replaces the one set aside before.
        EXPECT_EQ(m_Dir.Read("notifications.json.damaged"), text);
        EXPECT_EQ(m_Dir.Read("notifications.json"), "[]\n") << "a fresh schedule replaces it";
    }
}

class DesktopNotificationTest : public NotificationsTest
{
protected:
    // Read when the fixture is constructed, before a test body can change PATH. An unset PATH is
    // taken as empty, since a std::string cannot be made from null.
    std::string m_OldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    void TearDown() override
    {
        setenv("PATH", m_OldPath.c_str(), 1);
        NotificationsTest::TearDown();
    }
};

TEST_F(DesktopNotificationTest, TextsReachNotifySendAsTheyAreWithoutAShell)
{
    // A notify-send of our own that writes each argument on a line.
    const std::filesystem::path bin = m_Dir.Path() / "bin";
    const std::filesystem::path args = m_Dir.Path() / "args.txt";
    // The script writes to a temporary file and renames it, so the waiting loop below never finds
    // a half-written one. It calls mv by its full path because PATH will hold only the bin folder.
    // The noise on both outputs checks that a chatty program does no harm.
    m_Dir.Write("bin/notify-send", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                                       args.string() + ".tmp\n/bin/mv " + args.string() + ".tmp " +
                                       args.string() + "\necho noise; echo noise >&2\n");
    // The script needs the execute permission to be started as a program.
    std::filesystem::permissions(bin / "notify-send", std::filesystem::perms::owner_all);
    setenv("PATH", bin.c_str(), 1);

    // The title starts like an option and holds a command substitution. A shell would run it and
    // create the file looked for below.
    Notifications::Notification n = Reminder("-t 0 $(touch pwned)", 0s);
    n.text = "Back to base; `rm -rf x` 'quoted' \"double\" <b>&</b>";
    EXPECT_TRUE(Notifications::ShowOnDesktop(n));
    // Waits up to 500 times 10 ms, 5 s in all, because the program may still be running when
    // ShowOnDesktop returns.
    for (int i = 0; i < 500 && !m_Dir.Exists("args.txt"); ++i)
        std::this_thread::sleep_for(10ms);
    // The leading "--" ends the options, so a title that begins with a dash is still taken as
    // text.
    EXPECT_EQ(m_Dir.Read("args.txt"), "--\n" + n.title + "\n" + n.text + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    setenv("PATH", (m_Dir.Path() / "none").c_str(), 1);
    Log::Capture log;
    EXPECT_FALSE(Notifications::ShowOnDesktop(n)) << "no notify-send: only the log";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Notifications] Shown \"-t 0 $(touch pwned)\""));
}
