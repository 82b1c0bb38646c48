// Reminders at each launch: the last launch's are cancelled and three new ones counted from now are
// drawn from their pools, on the game's channel; pools and hours are checked at load.
#include "frame/FrameFixture.h"

#include "platform/app/StateDump.h"
#include "platform/core/WallClock.h"
#include "platform/device/Notifications.h"
#include "services/NotificationsManager.h"

#include <set>

using namespace Engine;
using namespace std::chrono_literals;
using Notif = NotificationsManager::Notif;

namespace
{
// Builds _Count valid reminders with distinct titles: Pool("a", 1) gives the title "a0" with the
// text "text a0".
std::vector<Notif> Pool(const std::string& _Prefix, int _Count)
{
    std::vector<Notif> pool;
    for (int i = 0; i < _Count; ++i)
        pool.push_back({_Prefix + std::to_string(i), "text " + _Prefix + std::to_string(i)});
    return pool;
}
} // namespace

class NotificationsManagerTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The scheduled reminders and the clock offset are static state that outlives a test, so
        // both are reset here and again in TearDown.
        Notifications::Reset();
        WallClock::SetOffset(0s);
        // The pools hold three, two and one entries, and each text is "text " followed by its
        // title, so a check can tell which pool a reminder came from and whether title and text
        // belong together. The first reminder is due after the 4 hours set here, whatever the name
        // of its pool says.
        m_Content.Write("templates/Managers/Reminders.json",
                        R"({"components": [{"type": "NotificationsManager",
            "m_NbHourBeforeFirstNotification": 4,
            "m_6HourNotifs": [{"m_Title": "first0", "m_Content": "text first0"},
                              {"m_Title": "first1", "m_Content": "text first1"},
                              {"m_Title": "first2", "m_Content": "text first2"}],
            "m_12HourNotifs": [{"m_Title": "second0", "m_Content": "text second0"},
                               {"m_Title": "second1", "m_Content": "text second1"}],
            "m_36HourNotifs": [{"m_Title": "third0", "m_Content": "text third0"}]}]})");
        // The scene has no notifications manager of its own: the game manager makes it from the
        // template written above.
        m_Content.Write("scenes/Game.json", R"({"objects": [
            {"name": "SaveManager", "components": [{"type": "SaveManager"}]},
            {"name": "FSMManager", "components": [{"type": "FSMManager"}]},
            {"name": "GameManager", "components": [{"type": "GameManager", "m_Levels": ["Levels/L1"],
              "m_FakePlanetNames": ["A"], "m_NotificationsManagerPrefab": "Managers/Reminders"}]}]})");
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        WallClock::SetOffset(0s);
        Notifications::Reset();
    }
    // A launch of the game: a fresh scene whose game manager makes the notifications manager.
    void LaunchWithReminders()
    {
        // Ending the old scene also ends the manager that would live on through a scene load, so
        // the next launch has to make a new one.
        m_Scene.reset();
        m_Scene.emplace();
        m_Scene->SetSceneLoader(Content::LoadSceneFile);
        m_Scene->LoadScene("Game");
        Step();
    }
    // Hours from now to each scheduled reminder, rounded to the minute.
    static std::vector<double> HoursAhead()
    {
        std::vector<double> hours;
        for (const auto& n : Notifications::Scheduled())
        {
            // A little time passes between the launch and this call. Rounding turns 3 h 59 min
            // 59.9 s into 240 minutes, which gives exactly 4 and lets the tests compare with ==.
            auto minutes = std::chrono::round<std::chrono::minutes>(n.fireTime - WallClock::Now());
            hours.push_back(double(minutes.count()) / 60.0);
        }
        return hours;
    }
};

TEST_F(NotificationsManagerTest, ALaunchSchedulesThreeRemindersFromTheirPools)
{
    LaunchWithReminders();
    const auto& scheduled = Notifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(HoursAhead(), (std::vector<double>{4, 12, 36}));
    const char* pools[] = {"first", "second", "third"};
    for (size_t i = 0; i < 3; ++i)
    {
        // rfind with position 0 looks only at the start of the title, so this is a test of its
        // prefix.
        EXPECT_EQ(scheduled[i].title.rfind(pools[i], 0), 0u) << scheduled[i].title;
        EXPECT_EQ(scheduled[i].text, "text " + scheduled[i].title);
        EXPECT_EQ(scheduled[i].channel, "Android_channel");
        EXPECT_EQ(scheduled[i].smallIcon, "small_icon");
        EXPECT_EQ(scheduled[i].largeIcon, "large_icon");
    }
    ASSERT_EQ(Notifications::Channels().size(), 1u);
    const Notifications::Channel& channel = Notifications::Channels()[0];
    EXPECT_EQ(channel.id, "Android_channel");
    EXPECT_EQ(channel.name, "Default android channel");
    EXPECT_EQ(channel.description, "Generic notifications");
    EXPECT_EQ(channel.importance, 4);

    nlohmann::json dump = DumpState()["notifications"];
    ASSERT_EQ(dump.size(), 3u) << dump;
    EXPECT_EQ(dump[0]["channel"], "Android_channel");
    // 12 hours are 43200 s; the 5 s allow for the time since the launch.
    EXPECT_NEAR(dump[1]["dueInSeconds"].get<double>(), 12 * 3600, 5) << dump;
}

TEST_F(NotificationsManagerTest, EachLaunchReplacesTheRemindersCountedFromIt)
{
    LaunchWithReminders();
    // A copy, not a reference: the second launch replaces the scheduled list, and the old fire
    // times are needed after it.
    const auto firstLaunch = Notifications::Scheduled();
    WallClock::SetOffset(40min); // launched again within the hour
    LaunchWithReminders();
    ASSERT_EQ(Notifications::Scheduled().size(), 3u);
    EXPECT_EQ(HoursAhead(), (std::vector<double>{4, 12, 36}));
    // Counted from the second launch, the first reminder moves from 4 h to 4 h 40 min after the
    // first one.
    EXPECT_EQ(std::chrono::round<std::chrono::minutes>(Notifications::Scheduled()[0].fireTime -
                                                       firstLaunch[0].fireTime),
              40min);

    // A reload of the scene is not a launch: the manager lives on and schedules nothing more.
    const auto secondLaunch = Notifications::Scheduled();
    // The clock moves on by another 10 minutes, so a reload that scheduled again would shift the
    // fire times and fail the exact comparison below.
    WallClock::SetOffset(50min);
    m_Scene->LoadScene("Game");
    Step(3);
    EXPECT_EQ(m_Scene->FindObjectsOfType<NotificationsManager>().size(), 1u);
    ASSERT_EQ(Notifications::Scheduled().size(), 3u);
    EXPECT_EQ(Notifications::Scheduled()[2].fireTime, secondLaunch[2].fireTime);
}

TEST_F(NotificationsManagerTest, EveryEntryOfAPoolCanBeDrawn)
{
    std::set<std::string> drawn;
    // With even, independent draws from three titles, a given one is missed 40 times with a chance
    // of (2/3)^40, below one in ten million, so the test is very unlikely to fail by bad luck.
    for (int launch = 0; launch < 40; ++launch)
    {
        LaunchWithReminders();
        drawn.insert(Notifications::Scheduled()[0].title);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"first0", "first1", "first2"}));
}

TEST_F(NotificationsManagerTest, BrokenPoolsAndHoursAreRefusedAtLoad)
{
    struct Case
    {
        // Breaks one field of a manager that was valid until then, so the message can have no
        // other cause.
        std::function<void(NotificationsManager&)> spoil;
        // A part of the expected message, searched for within the whole of it.
        const char* error;
    };
    const Case cases[] = {
        {[](NotificationsManager& _M) { _M.m_12HourNotifs.clear(); },
         "m_12HourNotifs: at least one reminder"},
        {[](NotificationsManager& _M) { _M.m_36HourNotifs[0].m_Content.clear(); },
         "m_36HourNotifs[0]: a reminder needs a title and a text"},
        {[](NotificationsManager& _M) { _M.m_NbHourBeforeFirstNotification = 0; },
         "m_NbHourBeforeFirstNotification: 0 must be from 1 to 8760 hours"},
        {[](NotificationsManager& _M) { _M.m_NbHourBeforeFirstNotification = 2'000'000'000; },
         "must be from 1 to 8760"},
    };
    for (const Case& c : cases)
    {
        NotificationsManager manager;
        manager.m_6HourNotifs = Pool("a", 1);
        manager.m_12HourNotifs = Pool("b", 1);
        manager.m_36HourNotifs = Pool("c", 1);
        // Shows that the untouched manager passes. Without this, a message found below could come
        // from the pools themselves.
        EXPECT_EQ(manager.Validate(), "");
        c.spoil(manager);
        EXPECT_NE(manager.Validate().find(c.error), std::string::npos) << manager.Validate();
    }
}

TEST_F(NotificationsManagerTest, TheFirstReminderIsPassedAfterItsWholeHoursAway)
{
    EXPECT_FALSE(NotificationsManager::IsPastFirstReminder(100h)) << "no manager: no reminder to keep";
    LaunchWithReminders();
    const struct
    {
        // The limit is the 4 hours of the template, and only whole hours count: 3 h 59 min is 3
        // and not yet past, 4 h is past. For 25 h the hour left over after a full day would be 1
        // and wrongly below the limit.
        std::chrono::seconds away;
        bool past;
    } cases[] = {
        {3h + 59min, false},
        {4h, true},
        {25h, true},  // a day and an hour: the whole hours, not the hour past
        {-5h, false}, // a clock set back
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotificationsManager::IsPastFirstReminder(c.away), c.past) << c.away.count() << " s";
}
