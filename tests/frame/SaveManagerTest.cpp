/*
 * Exercises the save manager against real files: a player file that lasts for the whole game and a
 * level file that is emptied when the next level begins. Setters change a cache in memory, and the
 * files are written at store moments such as pause, focus loss, quit, a level change or a write
 * after two minutes. Most tests write or damage files, launch, and compare what the getters return
 * with what is on disk afterwards. The failure cases share one rule: a file that cannot be read or
 * stored must not cost the player data that is still good.
 */
#include "frame/FrameFixture.h"

#include "platform/core/Log.h"
#include "platform/save/SaveStorage.h"

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

using namespace Engine;

TEST_F(FrameTest, FreshInstallationReadsTheDefaults)
{
    Launch();
    SaveManager& s = Save();
    EXPECT_EQ(s.GetLevel(), 1);
    EXPECT_TRUE(s.IsSoundEnabled());
    EXPECT_TRUE(s.IsVibrationEnabled());
    EXPECT_FALSE(s.HasRatingPopupAlreadyBeenSeen());
    EXPECT_FALSE(s.IsGameplayStarted());
    EXPECT_EQ(s.GetGameplayDuration(), 0.f);
    // The last argument picks the file: true reads the player file, false the level file.
    EXPECT_EQ(s.GetCurrency("Money", true), 0);
    EXPECT_EQ(s.GetCurrency("Wood", false), 0);
    EXPECT_EQ(s.GetUpgradeLevel("Speed"), 0);
    EXPECT_EQ(s.GetUpgradeBonus("Speed"), 0.f);
    EXPECT_EQ(s.GetObjectState("Enemy", {1, 0, 1}), 0);
    EXPECT_EQ(s.GetObjectCurrencyQuantity("Zone", {1, 0, 1}), 0);
    EXPECT_FALSE(s.IsGoalReached("Step1"));
    // With no stored time the getter falls back to the present, so the check allows a few seconds
    // instead of an exact match.
    auto age = std::chrono::system_clock::now() - s.GetLastDateTime();
    EXPECT_LT(std::chrono::abs(age), std::chrono::seconds(5));
}

TEST_F(FrameTest, PositionKeyFloorsCentimetresAndDropsTheHeight)
{
    struct Case
    {
        glm::vec3 position;
        const char* key;
    };
    // Each of x and z is multiplied by 100 and floored, then the two are written one after the
    // other without a separator. -0.001 and 0.999 give -1 and 99, hence "-199"; cutting off the
    // fraction would have given 0 for the first.
    for (Case c : {Case{{1.234f, 7.f, -2.5f}, "123-250"},
                   {{0.f, 0.f, 0.f}, "00"},
                   {{-0.001f, 3.f, 0.999f}, "-199"},
                   {{0.12f, 0.f, 3.45f}, "12345"},
                   {{1.23f, 0.f, 0.45f}, "12345"},
                   {{-10.f, 0.f, -0.5f}, "-1000-50"}})
        EXPECT_EQ(SaveManager::GetObjectHashKey(c.position), c.key);
    Launch();
    Save().SetObjectState("Enemy", {0.12f, 5.f, 3.45f}, 1);
    // 12 with 345 and 123 with 45 both spell "12345", so two distant objects of the same name
    // share one state.
    EXPECT_EQ(Save().GetObjectState("Enemy", {1.23f, 0.f, 0.45f}), 1);   // concatenations collide
    EXPECT_EQ(Save().GetObjectState("Enemy", {0.125f, 0.f, 3.459f}), 1); // same centimetre
}

TEST_F(FrameTest, WritesStayInMemoryUntilAStoreMoment)
{
    Launch();
    Step();
    Save().SetCurrency("Money", 50, true);
    Save().SetCurrency("Wood", 7, false);
    // Launching again destroys the scene without a store, so the cached values are lost with it.
    Launch(); // killed without pause, focus loss or quit
    EXPECT_EQ(Save().GetCurrency("Money", true), 0);

    Save().SetCurrency("Money", 50, true);
    Save().SetCurrency("Wood", 7, false);
    // Losing focus stores both files, and the player file also receives the time of the store.
    m_Scene->SendApplicationFocus(false);
    Launch();
    EXPECT_EQ(Save().GetCurrency("Money", true), 50);
    EXPECT_EQ(Save().GetCurrency("Wood", false), 7);
    EXPECT_TRUE(m_Data.Read("Save/Player.es3").find("LastDateTime") != std::string::npos);
}

TEST_F(FrameTest, AnyWriteStoresOnceTwoMinutesHavePassed)
{
    Launch();
    // 1190 frames of 0.1 s make 119 s, just short of the two minutes, so the write that follows
    // stays in memory.
    Step(119 * 10, 0.1f);
    Save().SetCurrency("Money", 3, true);
    EXPECT_FALSE(m_Data.Exists("Save/Player.es3"));
    // Two more seconds make 121 s, and the next write of any value now takes the whole cache to
    // disk.
    Step(20, 0.1f);
    Save().SetCurrency("Money", 4, true);
    EXPECT_TRUE(m_Data.Exists("Save/Player.es3"));
}

TEST_F(FrameTest, GoToNextLevelEmptiesTheLevelFileAndGuardsTheOldLevel)
{
    Launch();
    Save().SetCurrency("Gem", 9, true);
    Save().SetCurrency("Wood", 7, false);
    Save().SetObjectState("Enemy", {1, 0, 1}, 1);
    Save().SetUpgradeLevel("Speed", 3);
    Save().SetSoundEnabled(false);
    // Puts the level file on disk first, so that its removal by GoToNextLevel can be seen.
    m_Scene->SendApplicationPause(true);
    ASSERT_TRUE(m_Data.Exists("Save/Level.es3"));

    Save().GoToNextLevel();
    EXPECT_EQ(Save().GetLevel(), 2);
    EXPECT_FALSE(m_Data.Exists("Save/Level.es3"));
    // What belonged to the level reads as its default again, while the player file's currency,
    // upgrade and settings below carry over.
    EXPECT_EQ(Save().GetCurrency("Wood", false), 0);
    EXPECT_EQ(Save().GetObjectState("Enemy", {1, 0, 1}), 0);
    EXPECT_EQ(Save().GetCurrency("Gem", true), 9);
    EXPECT_EQ(Save().GetUpgradeLevel("Speed"), 3);
    EXPECT_FALSE(Save().IsSoundEnabled());

    // The old level's objects cannot write into the new level file...
    Save().SetObjectState("Enemy", {1, 0, 1}, 1);
    Save().SetCurrency("Wood", 5, false);
    // The guard covers currency of the player file as well, so the old level cannot change the
    // player's total during the change of scene.
    Save().SetCurrency("Gem", 1, true);
    EXPECT_EQ(Save().GetObjectState("Enemy", {1, 0, 1}), 0);
    EXPECT_EQ(Save().GetCurrency("Wood", false), 0);
    EXPECT_EQ(Save().GetCurrency("Gem", true), 9);
    // ...but the other setters still work, and the next scene lifts the guard.
    Save().ReachGoal("Step1");
    EXPECT_TRUE(Save().IsGoalReached("Step1"));
    // The guard lives in the manager and not in the files, so a new scene writes freely.
    Launch();
    EXPECT_EQ(Save().GetLevel(), 2);
    Save().SetCurrency("Wood", 5, false);
    EXPECT_EQ(Save().GetCurrency("Wood", false), 5);
}

TEST_F(FrameTest, SoundToggleRaisesItsEvent)
{
    Launch();
    std::vector<bool> seen;
    Subscription s = Save().onSoundToggled.Subscribe([&](bool _On) { seen.push_back(_On); });
    Save().SetSoundEnabled(false);
    Save().SetSoundEnabled(true);
    // The event carries the new value and is raised inside the setter, as no frame runs between
    // the calls and this check.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(FrameTest, DamagedFilesAreKeptAsideAndTheGameStartsFromDefaults)
{
    struct Case
    {
        const char* text;
    };
    // The cases go from text that is no JSON, through an empty file and an entry without type and
    // value, to an int holding text and a number too large for a float. Each makes the whole file
    // count as damaged.
    for (Case c : {Case{"{not json"},
                   {""},
                   {R"({"Level": 5})"},
                   {R"({"Level": {"type": "int", "value": "x"}})"},
                   {R"({"GameplayDuration": {"type": "float", "value": 1e400}})"}})
    {
        m_Data.Write("Save/Player.es3", c.text);
        // A good level file beside the damaged one shows that each file is read on its own.
        m_Data.Write("Save/Level.es3", R"({"Wood": {"type": "int", "value": 4}})");
        Log::Capture log;
        Launch();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveManager] Error when cache at start : ")) << c.text;
        // The copy holds the exact bytes that were found, so nothing in the damaged file is lost.
        EXPECT_EQ(m_Data.Read("Save/Player.es3.damaged"), c.text);
        EXPECT_EQ(Save().GetLevel(), 1);
        EXPECT_EQ(Save().GetCurrency("Wood", false), 4) << "the level file is still read";
        Save().SetCurrency("Money", 2, true);
        // Quitting writes a new player file under the usual name, and the copy set aside has to
        // survive that.
        m_Scene->SendApplicationQuit();
        EXPECT_EQ(m_Data.Read("Save/Player.es3.damaged"), c.text) << "the damaged copy is never overwritten";
        m_Scene.reset();
        // Both player files go before the next case, since a copy that stays would be compared
        // with the next case's text.
        std::filesystem::remove(m_Data.Path() / "Save/Player.es3");
        std::filesystem::remove(m_Data.Path() / "Save/Player.es3.damaged");
    }
}

// The level number and the level file have to change together. A level 2 stored beside the world
// of level 1 would mix two levels, so when the player file cannot be written the level file stays
// and the cached number goes back.
TEST_F(FrameTest, FailedStoreOfTheNextLevelKeepsTheFinishedLevel)
{
    Launch();
    Save().SetCurrency("Wood", 7, false);
    Save().SetCurrency("Gem", 9, true);
    m_Scene->SendApplicationPause(true);
    // A folder in the way of the player file: its store fails.
    std::filesystem::remove(m_Data.Path() / "Save/Player.es3");
    // Writing a file inside it turns Player.es3 into a folder that is not empty, which a store
    // cannot replace with a file.
    m_Data.Write("Save/Player.es3/Blocker", "x");

    Log::Capture log;
    Save().GoToNextLevel();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveManager] Error when gotonextlevel : "));
    EXPECT_EQ(Save().GetLevel(), 1) << "the cache agrees with storage";
    EXPECT_EQ(m_Data.Read("Save/Level.es3").find("Wood") != std::string::npos, true);
    // The level's values stay in the cache too, so play can go on in the finished level.
    EXPECT_EQ(Save().GetCurrency("Wood", false), 7);

    std::filesystem::remove_all(m_Data.Path() / "Save/Player.es3");
    m_Scene->SendApplicationQuit(); // a later store moment must not write level 2 beside the old world
    Launch();
    EXPECT_EQ(Save().GetLevel(), 1);
    EXPECT_EQ(Save().GetCurrency("Wood", false), 7);
    // The player file was removed above, so this 9 can only come from the cache that the quit
    // wrote out.
    EXPECT_EQ(Save().GetCurrency("Gem", true), 9);

    Save().GoToNextLevel(); // and once storing works again the player flies on
    Launch();
    EXPECT_EQ(Save().GetLevel(), 2);
    EXPECT_EQ(Save().GetCurrency("Wood", false), 0);
    EXPECT_FALSE(m_Data.Exists("Save/Level.es3"));
}

// An unreadable file differs from a damaged one: its content is unknown, so it is neither set
// aside nor written over, and the store reports an error instead.
TEST_F(FrameTest, UnreadablePlayerFileIsNeverReplaced)
{
    // Reading the start of this process's memory fails with an I/O error, for root too.
    m_Data.Write("Save/Level.es3", R"({"Wood": {"type": "int", "value": 4}})");
    // The link stands in the place of the player file, so it also shows later whether a store
    // replaced it.
    std::filesystem::create_symlink("/proc/self/mem", m_Data.Path() / "Save/Player.es3");
    Log::Capture log;
    Launch();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveManager] Error when cache at start : "));
    EXPECT_EQ(Save().GetLevel(), 1);
    Save().SetCurrency("Gem", 3, true);
    Save().SetCurrency("Wood", 5, false);
    EXPECT_EQ(Save().GetCurrency("Gem", true), 3) << "play goes on in memory";
    m_Scene->SendApplicationQuit();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveManager] Error when storing save : "));
    EXPECT_TRUE(std::filesystem::is_symlink(m_Data.Path() / "Save/Player.es3"));
    EXPECT_FALSE(m_Data.Exists("Save/Player.es3.damaged"));
    // 5 is the value set during play, where the file first held 4, so the failed player file did
    // not stop the level file's store.
    EXPECT_NE(m_Data.Read("Save/Level.es3").find("5"), std::string::npos) << "the level file is still stored";
}

TEST_F(FrameTest, SecondGameOnTheDataFolderPlaysWithoutStoring)
{
    m_Data.Write("Save/Player.es3", R"({"Gem": {"type": "int", "value": 2}})");
    // The first game, as another process: its own open of the lock file.
    const int first =
        ::open((m_Data.Path() / DataFolderLock::c_LockFileName).c_str(), O_RDWR | O_CREAT, 0644);
    // flock ties the lock to the open file description, so this descriptor blocks the save
    // manager's own open even within one process. LOCK_NB makes the call fail at once instead of
    // waiting.
    ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
    Log::Capture log;
    Launch();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "[SaveManager] Another instance of the game uses the data folder"));
    EXPECT_EQ(Save().GetCurrency("Gem", true), 2) << "it still reads the saves";
    Save().SetCurrency("Gem", 8, true);
    m_Scene->SendApplicationQuit();
    // The file still has the old 2, although the quit would have stored 8.
    EXPECT_NE(m_Data.Read("Save/Player.es3").find("2"), std::string::npos);
    EXPECT_FALSE(m_Data.Exists("Save/Level.es3"));
    ::close(first);

    // Closing the descriptor released the lock, so this launch obtains it and its quit stores
    // again.
    Launch();
    Save().SetCurrency("Gem", 8, true);
    m_Scene->SendApplicationQuit();
    EXPECT_NE(m_Data.Read("Save/Player.es3").find("8"), std::string::npos);
}

// A number that parses but makes no sense is corrected for its own key and logged, while the rest
// of the file stays in use. Levels are held between 1 and c_MaxLevel, and the other values here
// are raised to 0.
TEST_F(FrameTest, SavedNumbersOutOfRangeReadAsTheNearestSaneValue)
{
    struct Case
    {
        const char* file;
        const char* key;
        const char* type;
        const char* saved;
        // Returns double so that one table can hold both the int and the float getters.
        std::function<double(SaveManager&)> read;
        double expected;
    };
    const auto level = [](SaveManager& _S) { return _S.GetLevel(); };
    // -2147483648 is the hardest level: taking 1 from it to get a list index would overflow an
    // int.
    for (const Case& c :
         {Case{"Player", "Level", "int", "-5", level, 1},
          Case{"Player", "Level", "int", "-2147483648", level, 1},
          Case{"Player", "Level", "int", "2147483647", level, SaveManager::c_MaxLevel},
          Case{"Player", "Gem", "int", "-3", [](SaveManager& _S) { return _S.GetCurrency("Gem", true); }, 0},
          Case{"Level", "Wood", "int", "-1", [](SaveManager& _S) { return _S.GetCurrency("Wood", false); },
               0},
          Case{"Player", "Speed", "int", "-2", [](SaveManager& _S) { return _S.GetUpgradeLevel("Speed"); },
               0},
          Case{"Level", "Enemy_100100", "int", "-1",
               [](SaveManager& _S) {
                   // {1, 0, 1} floors to 100 and 100 centimetres, which makes the key
                   // "Enemy_100100".
                   return _S.GetObjectState("Enemy", {1, 0, 1});
               },
               0},
          Case{"Level", "Zone_100100_CurrencyQuantity", "int", "-9",
               [](SaveManager& _S) {
                   return _S.GetObjectCurrencyQuantity("Zone", {1, 0, 1});
               },
               0},
          Case{"Player", "GameplayDuration", "float", "-10.5",
               [](SaveManager& _S) { return _S.GetGameplayDuration(); }, 0}})
    {
        SCOPED_TRACE(std::string(c.key) + " = " + c.saved);
        // Removes what the case before left, so that the one saved value is all the launch finds.
        std::filesystem::remove_all(m_Data.Path() / "Save");
        m_Data.Write(std::string("Save/") + c.file + ".es3", std::string("{\"") + c.key +
                                                                 "\": {\"type\": \"" + c.type +
                                                                 "\", \"value\": " + c.saved + "}}");
        Log::Capture log;
        Launch(); // the game manager turns the level into a list index
        Step();
        EXPECT_EQ(c.read(Save()), c.expected);
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, std::string("[SaveManager] Error when loading [ ") + c.key));
    }

    // The last level is played again and again: never past the range.
    m_Data.Write("Save/Player.es3",
                 R"({"Level": {"type": "int", "value": )" + std::to_string(SaveManager::c_MaxLevel) + "}}");
    Launch();
    // Capturing starts after the launch, so the count below covers GoToNextLevel alone.
    Log::Capture log;
    Save().GoToNextLevel();
    EXPECT_EQ(Save().GetLevel(), SaveManager::c_MaxLevel);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// An entry whose type and value agree but whose type is not the one asked for does not make the
// file damaged. It costs that one key its value, and the error names the key.
TEST_F(FrameTest, ValueOfTheWrongTypeReadsAsTheDefault)
{
    m_Data.Write("Save/Player.es3", R"({"Level": {"type": "string", "value": "three"}})");
    Log::Capture log;
    Launch();
    EXPECT_EQ(Save().GetLevel(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveManager] Error when loading [ Level ]"));
}
