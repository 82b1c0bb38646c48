/*
 * Exercises the save library from single values up to competing processes. A file is first read
 * into a cache by CacheFile; Save and Load then work on that cache, and only StoreCachedFile
 * writes it to disk. Each path has to be cached before it is saved to or stored. The outcome of
 * caching decides what follows: a damaged file is moved aside and play starts empty, while a file
 * that can be neither read nor moved is never written over. The later tests check that stores are
 * whole and that one game at a time may write.
 */
#include "platform/save/SaveFiles.h"
#include "platform/save/SaveStorage.h"

#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <limits>

namespace Engine
{
namespace
{
using ::testing::HasSubstr;

// A healthy file with two keys. Some tests read it as it is, another cuts it in half to make a
// damaged one.
const std::string c_GoodFile = R"({"Level":{"type":"int","value":2},"Sound":{"type":"bool","value":true}})";

class SaveFilesTest : public ::testing::Test
{
protected:
    // The order of these members matters, as they are initialised from top to bottom: the library
    // needs the folder, and the settings need both the library and the path.
    TempDir m_Folder;
    SaveFiles m_Files{m_Folder.Path()};
    const std::string c_Path = "Save/Player.es3";
    SaveSettings m_Settings = m_Files.SettingsFor(c_Path);

    // Caches the path up front, because saving to a path that was never cached throws. The file
    // does not exist yet, and that must give no message.
    void SetUp() override { ASSERT_EQ(m_Files.CacheFile(c_Path).m_Message, ""); }

    // A second library over the same folder, as after a restart.
    SaveFiles Reopened() const
    {
        SaveFiles files(m_Folder.Path());
        // The file must have been stored before, otherwise the outcome is Missing and this check
        // fails.
        EXPECT_EQ(files.CacheFile(c_Path).m_Outcome, CacheResult::Outcome::Read);
        return files;
    }

    // The names in the folder of the save file, sorted.
    std::vector<std::string> NamesBeside() const
    {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator((m_Folder.Path() / c_Path).parent_path()))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Bit for bit: 0.0 and -0.0 must stay apart, as must nearby floats.
bool SameValue(const SaveValue& _A, const SaveValue& _B)
{
    // With ==, 0.0 and -0.0 would count as equal, so two floats are compared by their 32 bits.
    // Other pairs use the variant's own comparison, which is false when the types differ.
    if (std::holds_alternative<float>(_A) && std::holds_alternative<float>(_B))
        return std::bit_cast<std::uint32_t>(std::get<float>(_A)) ==
               std::bit_cast<std::uint32_t>(std::get<float>(_B));
    return _A == _B;
}

TEST_F(SaveFilesTest, EveryTypeReadsBackFromTheCacheAndFromStorage)
{
    // Values picked to break a careless conversion: both ends of the int range, negative zero, the
    // float next after 1, which needs all its digits, the smallest denormal, and text with quotes,
    // control characters and letters beyond ASCII.
    const std::vector<SaveValue> values = {
        std::int32_t(0),
        std::int32_t(-1),
        std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max(),
        true,
        false,
        0.1f,
        -0.0f,
        1.0f / 3.0f,
        123456.789f,
        std::nextafter(1.0f, 2.0f),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::min(),
        std::bit_cast<float>(0x15ae43fdu), // its shortest text reads back as a neighbour through double
        std::string(),
        std::string("2026-12-23 07:55:12"),
        std::string("quote \" backslash \\ newline \n tab \t, ünïcødé ✓"),
    };
    // The visit unpacks the variant, so the library's Save receives the plain type and not the
    // variant.
    auto save = [this](const std::string& _Key, const SaveValue& _Value)
    { std::visit([&](const auto& _Held) { m_Files.Save(_Key, _Held, m_Settings); }, _Value); };
    // The last argument only tells which type to ask for; its value is not used. The result is
    // wrapped in a variant again so that it can be compared.
    auto load = [](const SaveFiles& _Files, const std::string& _Key, const SaveSettings& _Settings,
                   const SaveValue& _Like)
    {
        return std::visit([&](const auto& _Held) -> SaveValue
                          { return _Files.Load<std::decay_t<decltype(_Held)>>(_Key, _Settings); },
                          _Like);
    };

    for (std::size_t i = 0; i < values.size(); ++i)
        save("Key" + std::to_string(i), values[i]);
    // Stored only once, after the last key. The reopened library can know the values from the file
    // alone, so a loss on the way to disk shows up apart from one in the cache.
    m_Files.StoreCachedFile(m_Settings);
    const SaveFiles reopened = Reopened();

    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const std::string key = "Key" + std::to_string(i);
        SCOPED_TRACE(key + " of type " + SaveTypeName(values[i]));
        EXPECT_TRUE(SameValue(load(m_Files, key, m_Settings, values[i]), values[i]));
        EXPECT_TRUE(SameValue(load(reopened, key, m_Settings, values[i]), values[i]));
    }
}

TEST_F(SaveFilesTest, FileHoldsTypedJsonWithShortFloats)
{
    m_Files.Save("Level", std::int32_t(2), m_Settings);
    m_Files.Save("Sound", true, m_Settings);
    m_Files.Save("GameplayDuration", 0.1f, m_Settings);
    m_Files.Save("LastDateTime", std::string("2026-12-23 07:55:12"), m_Settings);
    m_Files.StoreCachedFile(m_Settings);

    const std::string text = m_Folder.Read(c_Path);
    // Parsed documents are compared, so spacing and the order of the keys do not matter here.
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({
        "Level": {"type": "int", "value": 2},
        "Sound": {"type": "bool", "value": true},
        "GameplayDuration": {"type": "float", "value": 0.1},
        "LastDateTime": {"type": "string", "value": "2026-12-23 07:55:12"}})"));
    // Written through double, 0.1f would become 0.10000000149011612. The parsed comparison says
    // little about how the number is spelled, so the text itself is searched.
    EXPECT_THAT(text, HasSubstr("0.1")) << text;
    EXPECT_THAT(text, ::testing::Not(HasSubstr("0.100000"))) << text;
}

TEST_F(SaveFilesTest, MissingKeysAndWrongTypesThrowNamingFileAndKey)
{
    EXPECT_FALSE(m_Files.KeyExists("Level", m_Settings));
    // The exception is caught by hand, not with EXPECT_THROW, because the message has to name both
    // the file and the key.
    try
    {
        (void)m_Files.Load<std::int32_t>("Level", m_Settings);
        FAIL() << "no error for a missing key";
    }
    catch (const SaveError& _Error)
    {
        EXPECT_THAT(_Error.what(), HasSubstr("Save/Player.es3"));
        EXPECT_THAT(_Error.what(), HasSubstr("\"Level\""));
    }

    m_Files.Save("Level", std::int32_t(2), m_Settings);
    EXPECT_TRUE(m_Files.KeyExists("Level", m_Settings));
    try
    {
        (void)m_Files.Load<bool>("Level", m_Settings);
        FAIL() << "no error for a wrong type";
    }
    catch (const SaveError& _Error)
    {
        EXPECT_THAT(_Error.what(), HasSubstr("Save/Player.es3"));
        EXPECT_THAT(_Error.what(), HasSubstr("\"Level\" holds the type int, not bool"));
    }
    // An int is not converted to float or text on loading: the type asked for must be the type
    // stored.
    EXPECT_THROW((void)m_Files.Load<float>("Level", m_Settings), SaveError);
    EXPECT_THROW((void)m_Files.Load<std::string>("Level", m_Settings), SaveError);

    // A later save may change the type of a key.
    m_Files.Save("Level", std::string("two"), m_Settings);
    EXPECT_EQ(m_Files.Load<std::string>("Level", m_Settings), "two");
}

TEST_F(SaveFilesTest, RefusesValuesJsonCannotHoldAndPathsNeverCached)
{
    // JSON has no way to write NaN or infinity, so these are refused when saved and not discovered
    // at the next start.
    EXPECT_THROW(m_Files.Save("Nan", std::numeric_limits<float>::quiet_NaN(), m_Settings), SaveError);
    EXPECT_THROW(m_Files.Save("Inf", -std::numeric_limits<float>::infinity(), m_Settings), SaveError);
    // These bytes can never occur in UTF-8. The next line uses an overlong form, which is invalid
    // as well, and puts it in the key: keys are checked like values.
    EXPECT_THROW(m_Files.Save("Text", std::string("\xff\xfe"), m_Settings), SaveError);
    EXPECT_THROW(m_Files.Save("Overlong\xc0\xaf", true, m_Settings), SaveError);
    EXPECT_FALSE(m_Files.CachedFileExists(m_Settings)) << "a refused value must not create the file";

    // Getting settings for a path does not cache it. Without a CacheFile call the library cannot
    // know what is on disk, so both saving and storing are refused.
    const SaveSettings level = m_Files.SettingsFor("Save/Level.es3");
    EXPECT_THROW(m_Files.Save("Bonus", true, level), SaveError);
    EXPECT_THROW(m_Files.StoreCachedFile(level), SaveError);
}

TEST_F(SaveFilesTest, CachedAndStoredCopiesExistAndGoSeparately)
{
    EXPECT_FALSE(m_Files.CachedFileExists(m_Settings)) << "a missing file caches as no file";
    // There is no cached copy yet, so there is nothing to write, and storing throws instead of
    // making an empty file.
    EXPECT_THROW(m_Files.StoreCachedFile(m_Settings), SaveError);

    m_Files.Save("Level", std::int32_t(3), m_Settings);
    EXPECT_TRUE(m_Files.CachedFileExists(m_Settings));
    EXPECT_FALSE(m_Files.StoredFileExists(c_Path)) << "saving writes only the cache";

    m_Files.StoreCachedFile(m_Settings);
    EXPECT_TRUE(m_Files.StoredFileExists(c_Path));

    // Removes only the copy in memory. The file on disk keeps level 3, which the reopened library
    // still finds.
    m_Files.DeleteCachedFile(m_Settings);
    EXPECT_FALSE(m_Files.CachedFileExists(m_Settings));
    EXPECT_FALSE(m_Files.KeyExists("Level", m_Settings));
    EXPECT_TRUE(m_Files.StoredFileExists(c_Path));
    EXPECT_EQ(Reopened().Load<std::int32_t>("Level", m_Settings), 3);

    m_Files.Save("Level", std::int32_t(4), m_Settings); // a deleted copy starts anew
    EXPECT_EQ(m_Files.Load<std::int32_t>("Level", m_Settings), 4);

    // The other way round: the stored file goes, and the cached copy with level 4 stays.
    m_Files.DeleteStoredFile(c_Path);
    EXPECT_FALSE(m_Files.StoredFileExists(c_Path));
    EXPECT_NO_THROW(m_Files.DeleteStoredFile(c_Path)) << "deleting a missing file is no error";
    EXPECT_TRUE(m_Files.CachedFileExists(m_Settings));
}

TEST_F(SaveFilesTest, CachingAgainReplacesUnstoredChanges)
{
    m_Files.Save("Level", std::int32_t(5), m_Settings);
    m_Files.StoreCachedFile(m_Settings);
    m_Files.Save("Level", std::int32_t(6), m_Settings);
    // Caching reads the disk again and drops the 6 that was never stored. Code that caches in the
    // middle of play would lose its changes in the same way.
    EXPECT_EQ(m_Files.CacheFile(c_Path).m_Outcome, CacheResult::Outcome::Read);
    EXPECT_EQ(m_Files.Load<std::int32_t>("Level", m_Settings), 5);
}

TEST_F(SaveFilesTest, StoreCreatesFoldersAndLeavesNoTemporaryFile)
{
    const SaveSettings deep = m_Files.SettingsFor("A/B/C/Deep.es3");
    // Neither the file nor its folders exist, which counts as missing and not as an error. The
    // folders are created only by the store.
    EXPECT_EQ(m_Files.CacheFile("A/B/C/Deep.es3").m_Outcome, CacheResult::Outcome::Missing);
    m_Files.Save("Key", true, deep);
    m_Files.StoreCachedFile(deep);
    m_Files.StoreCachedFile(deep); // over an existing file too

    const std::filesystem::path folder = m_Folder.Path() / "A/B/C";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The finished file must be alone in its folder: a leftover temporary name would show up in
    // this list.
    EXPECT_EQ(names, std::vector<std::string>{"Deep.es3"});
}

TEST_F(SaveFilesTest, FailedStoreKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    m_Files.Save("Level", std::int32_t(7), m_Settings);
    // A folder in the way of the file makes the final rename fail.
    m_Folder.Write(c_Path + "/Inside", "x");
    try
    {
        m_Files.StoreCachedFile(m_Settings);
        FAIL() << "the store should fail";
    }
    catch (const SaveError& _Error)
    {
        EXPECT_THAT(_Error.what(), HasSubstr("Player.es3"));
    }
    // The failed store has to remove its temporary file itself, and the next line shows that what
    // stood in the way was not touched.
    EXPECT_EQ(NamesBeside(), std::vector<std::string>{"Player.es3"});
    EXPECT_EQ(m_Folder.Read(c_Path + "/Inside"), "x");

    // And a folder at the path is no save file: caching it says so and touches nothing.
    const CacheResult result = m_Files.CacheFile(c_Path);
    EXPECT_EQ(result.m_Outcome, CacheResult::Outcome::LeftAlone);
    EXPECT_THAT(result.m_Message, HasSubstr("is not a file"));
    // Saving still works in memory, but once a path was left alone the store is refused, so the
    // folder stays as it is.
    m_Files.Save("Level", std::int32_t(8), m_Settings);
    EXPECT_THROW(m_Files.StoreCachedFile(m_Settings), SaveError);
    EXPECT_EQ(NamesBeside(), std::vector<std::string>{"Player.es3"});
}

// Two games storing the same file at once, as two processes: each store must succeed and the file must
// always be one of the two texts, whole (a shared temporary name tears it or loses a rename).
TEST_F(SaveFilesTest, ConcurrentStoresOfTwoProcessesNeverCollide)
{
    const std::filesystem::path file = m_Folder.Path() / c_Path;
    // Different letters and lengths make a damaged result easy to see: a mix of both texts, or one
    // cut short, equals neither.
    const std::string texts[2] = {std::string(20000, 'a'), std::string(10000, 'b')};
    constexpr int c_Stores = 60;
    // Counts two kinds of failure: a store that throws, and a read after it that finds something
    // other than one whole text. Both processes run this same code.
    const auto storeMany = [&](const std::string& _Text)
    {
        int failures = 0;
        for (int i = 0; i < c_Stores; ++i)
        {
            try
            {
                WriteFileAtomically(file, _Text);
            }
            catch (const SaveError&)
            {
                ++failures;
            }
            const std::string seen = m_Folder.Read(c_Path);
            if (seen != texts[0] && seen != texts[1])
                ++failures;
        }
        return failures;
    };
    // Puts a whole file in place before the fork, so that neither process can read a missing one.
    WriteFileAtomically(file, texts[0]);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves with _exit, which skips destructors and exit handlers. Otherwise it would
    // run on as a second copy of the test program and clean up a folder the parent still uses.
    if (child == 0)
        ::_exit(storeMany(texts[1]) == 0 ? 0 : 1);
    // The parent does its own stores before it waits; waiting first would let the two processes
    // run one after the other and never meet.
    EXPECT_EQ(storeMany(texts[0]), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the other process saw failed or torn stores";
    EXPECT_EQ(NamesBeside(), std::vector<std::string>{"Player.es3"});
}

// Another running game holds the folder (its own open of the lock file stands for that process).
TEST(SaveFilesLockTest, SecondGameOnTheFolderIsToldAndStoresNothing)
{
    TempDir folder;
    const std::string path = "Save/Player.es3";
    folder.Write(path, c_GoodFile);
    const int other =
        ::open((folder.Path() / DataFolderLock::c_LockFileName).c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file and not to the process, so this separate open
    // conflicts with the library's own just as another process would.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // Shaped like the library's own temporary names, with a process number and a counter, but with
    // a number that is not this process's.
    const std::string leftover = path + "." + std::to_string(::getpid() + 1) + "-3.tmp";
    folder.Write(leftover, "the other game's store in progress");

    {
        // The block ends this library's life before the other lock is released, so the libraries
        // created afterwards try for the lock afresh.
        SaveFiles files(folder.Path());
        EXPECT_TRUE(files.Lock().IsHeldElsewhere());
        EXPECT_THAT(files.Lock().Message(), HasSubstr("Another instance of the game uses the data folder"));
        const SaveSettings settings = files.SettingsFor(path);
        EXPECT_EQ(files.CacheFile(path).m_Outcome, CacheResult::Outcome::Read) << "it still reads";
        EXPECT_EQ(files.Load<std::int32_t>("Level", settings), 2);
        files.Save("Level", std::int32_t(3), settings);
        // Without the lock both ways of changing the disk are refused, storing and deleting, and
        // the level 3 saved above stays in memory.
        EXPECT_THROW(files.StoreCachedFile(settings), SaveError);
        EXPECT_THROW(files.DeleteStoredFile(path), SaveError);
        EXPECT_EQ(folder.Read(path), c_GoodFile);
        // While another game holds the folder, a temporary file may be a store in progress, so it
        // must not be tidied away.
        EXPECT_TRUE(folder.Exists(leftover));
    }

    ::close(other); // that game ended: the next one holds the folder, and tidies what a kill left
    SaveFiles files(folder.Path());
    // Two separate flock locks in one process would refuse each other, so the libraries of one
    // game have to share a single hold on the folder.
    SaveFiles sameGame(folder.Path()); // one game, two libraries: never refused by itself
    EXPECT_TRUE(files.Lock().IsHeld());
    EXPECT_TRUE(sameGame.Lock().IsHeld());
    folder.Write(path + ".tmp", "not of our naming");
    EXPECT_EQ(files.CacheFile(path).m_Outcome, CacheResult::Outcome::Read);
    // With the lock held, no other game can be writing, so caching the file may remove the
    // leftover. The plain ".tmp" file does not match the naming pattern and stays.
    EXPECT_FALSE(folder.Exists(leftover));
    EXPECT_TRUE(folder.Exists(path + ".tmp"));
    const SaveSettings settings = sameGame.SettingsFor(path);
    EXPECT_EQ(sameGame.CacheFile(path).m_Outcome, CacheResult::Outcome::Read);
    sameGame.Save("Level", std::int32_t(4), settings);
    EXPECT_NO_THROW(sameGame.StoreCachedFile(settings));
}

TEST_F(SaveFilesTest, PathsLeavingTheDataFolderAreRefused)
{
    // Paths that climb out of the folder, an absolute path, paths that name no file, and one with
    // a zero byte. The explicit length of 6 keeps that zero byte, at which a plain C string would
    // end.
    const std::vector<std::string> paths = {
        "../Player.es3",           "Save/../../Player.es3", "/tmp/Player.es3", "", "Save/", ".",
        std::string("Save/\0x", 6)};
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        // Each entry point that takes a path has to check it on its own, as a caller may start
        // with any of them.
        EXPECT_THROW(m_Files.SettingsFor(path), SaveError);
        EXPECT_THROW((void)m_Files.CacheFile(path), SaveError);
        EXPECT_THROW(m_Files.StoredFileExists(path), SaveError);
        EXPECT_THROW(m_Files.DeleteStoredFile(path), SaveError);
    }
    // Different spellings of a path are brought to one form. Otherwise the same file could have
    // two cached copies, and storing one would undo the other.
    EXPECT_EQ(m_Files.SettingsFor("Save//./Player.es3"), m_Settings) << "one file, one cached copy";
    EXPECT_EQ(m_Files.StoragePathOf("./Save/Player.es3"), m_Folder.Path() / "Save/Player.es3");
}

// What a damaged file must do, whatever the damage: kept aside, an empty cache, a message.
struct DamageCase
{
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    // A std::string and not a C string, because the binary case contains a zero byte.
    std::string bytes;
};

class SaveFilesDamageTest : public SaveFilesTest, public ::testing::WithParamInterface<DamageCase>
{
protected:
    void SetUp() override {} // the file is written first, then cached by the test
};

// 100,000 nested arrays: a parser that calls itself for each level could run out of stack here.
const std::string c_Deep = std::string(100000, '[') + std::string(100000, ']');
// 1,048,576 digits, to show that neither the parser nor the error message chokes on one huge
// value.
const std::string c_Megabyte(1 << 20, '7');

// From broken syntax to valid JSON of the wrong form. 2147483648 is one more than an int can hold;
// 1e300 fits a double but not a float, and 1e400 fits neither. An extra member or a number for a
// bool also counts as damage, since nothing is converted or ignored.
INSTANTIATE_TEST_SUITE_P(
    Damage, SaveFilesDamageTest,
    ::testing::Values(
        DamageCase{"BadJson", "{\"Level\": {\"type\": \"int\", \"value\": 2},,}"},
        DamageCase{"Truncated", c_GoodFile.substr(0, c_GoodFile.size() / 2)}, DamageCase{"Empty", ""},
        DamageCase{"Binary", std::string("\0\x01\x02\xff", 4)}, DamageCase{"TopLevelArray", "[1, 2]"},
        DamageCase{"BareValue", R"({"Level": 2})"},
        DamageCase{"MissingValue", R"({"Level": {"type": "int"}})"},
        DamageCase{"ExtraMember", R"({"Level": {"type": "int", "value": 2, "more": 1}})"},
        DamageCase{"UnknownTypeTag", R"({"Level": {"type": "long", "value": 2}})"},
        DamageCase{"IntOutOfRange", R"({"Level": {"type": "int", "value": 2147483648}})"},
        DamageCase{"IntHoldingFraction", R"({"Level": {"type": "int", "value": 2.5}})"},
        DamageCase{"BoolHoldingNumber", R"({"Sound": {"type": "bool", "value": 1}})"},
        DamageCase{"FloatTooLarge", R"({"Duration": {"type": "float", "value": 1e300}})"},
        DamageCase{"StringHoldingNull", R"({"Date": {"type": "string", "value": null}})"},
        DamageCase{"NotUtf8", "{\"Name\": {\"type\": \"string\", \"value\": \"\xff\"}}"},
        DamageCase{"NumberPastDouble", R"({"Duration": {"type": "float", "value": 1e400}})"},
        DamageCase{"MegabyteOfDigits", R"({"Level": {"type": "int", "value": )" + c_Megabyte + "}}"},
        DamageCase{"MegabyteOfText", R"({"Level": {"type": "int", "value": ")" + c_Megabyte + "\"}}"},
        DamageCase{"DeepValue", R"({"Level": {"type": "int", "value": )" + c_Deep + "}}"},
        DamageCase{"DeepTopLevel", c_Deep}),
    [](const ::testing::TestParamInfo<DamageCase>& _Info) { return _Info.param.name; });

TEST_P(SaveFilesDamageTest, IsKeptAsideAndTheCacheStartsEmpty)
{
    // The first name for a damaged file is already taken, so the new one must move on to
    // ".damaged.1" and leave the older one as it was.
    m_Folder.Write(c_Path + ".damaged", "an older damaged file");
    m_Folder.Write(c_Path, GetParam().bytes);
    const CacheResult result = m_Files.CacheFile(c_Path);
    EXPECT_EQ(result.m_Outcome, CacheResult::Outcome::SetAside);
    EXPECT_THAT(result.m_Message, HasSubstr("Player.es3 was damaged"));
    EXPECT_THAT(result.m_Message,
                HasSubstr("kept aside as " + (m_Folder.Path() / c_Path).string() + ".damaged.1;"));
    EXPECT_LT(result.m_Message.size(), 1000u) << "a message quotes the file, never its whole text";
    EXPECT_EQ(m_Folder.Read(c_Path + ".damaged"), "an older damaged file");
    EXPECT_EQ(m_Folder.Read(c_Path + ".damaged.1"), GetParam().bytes);
    // The damaged file was moved and not copied, so its old path is free for the store below.
    EXPECT_FALSE(m_Files.StoredFileExists(c_Path));
    EXPECT_FALSE(m_Files.CachedFileExists(m_Settings));
    EXPECT_FALSE(m_Files.KeyExists("Level", m_Settings));

    // Play goes on: the next store writes a fresh file and leaves the damaged one alone.
    m_Files.Save("Level", std::int32_t(1), m_Settings);
    m_Files.StoreCachedFile(m_Settings);
    EXPECT_EQ(Reopened().Load<std::int32_t>("Level", m_Settings), 1);
    EXPECT_EQ(m_Folder.Read(c_Path + ".damaged.1"), GetParam().bytes);
}

// A file that can be neither read nor kept aside is left as it is and never stored, whatever the game
// saves: no rename over it, no write into it.
struct UntouchableCase
{
    const char* name;
    std::string fileName;
    // Turns the good file at the given path into one that can be neither read nor kept aside.
    std::function<void(const std::filesystem::path&)> spoil; // of a good file at that path
};

class SaveFilesUntouchableTest : public ::testing::TestWithParam<UntouchableCase>
{
};

// Which file is there and when it was last written.
std::pair<ino_t, std::int64_t> Identity(const std::filesystem::path& _File)
{
    struct stat status
    {
    };
    // lstat looks at a symbolic link itself and does not follow it, which the link case needs: the
    // question is whether the link was replaced.
    EXPECT_EQ(::lstat(_File.c_str(), &status), 0) << _File;
    // A file renamed into place brings another inode, and writing into the same file changes its
    // time, so the pair reveals both ways of touching it.
    return {status.st_ino, std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// The third case relies on the usual limit of 255 bytes for a file name: 250 letters fit, but the
// 8 of ".damaged" make 258.
INSTANTIATE_TEST_SUITE_P(
    Untouchable, SaveFilesUntouchableTest,
    ::testing::Values(
        UntouchableCase{"PermissionDenied", "Player.es3",
                        [](const std::filesystem::path& _File)
                        {
                            // Root ignores permissions, so the case would not fail as intended.
                            // The skip leaves only this lambda; the test body checks for it and
                            // returns.
                            if (::geteuid() == 0)
                                GTEST_SKIP() << "root reads every file: the read error case stands for it";
                            std::filesystem::permissions(_File, std::filesystem::perms::none);
                        }},
        // Reading the start of this process's memory fails with an I/O error, even for root.
        UntouchableCase{"ReadError", "Player.es3",
                        [](const std::filesystem::path& _File)
                        {
                            // The file has to go first, because a link cannot be created over an
                            // existing name.
                            std::filesystem::remove(_File);
                            std::filesystem::create_symlink("/proc/self/mem", _File);
                        }},
        // Too long a name for ".damaged" to be added: damaged, with no way to keep it aside.
        UntouchableCase{"DamagedWithoutRoomAside", std::string(250, 'p'),
                        [](const std::filesystem::path& _File) { std::ofstream(_File) << "{damaged"; }}),
    [](const ::testing::TestParamInfo<UntouchableCase>& _Info) { return _Info.param.name; });

TEST_P(SaveFilesUntouchableTest, IsLeftAloneAndNeverStored)
{
    TempDir folder;
    const std::string path = "Save/" + GetParam().fileName;
    const std::filesystem::path file = folder.Write(path, c_GoodFile);
    GetParam().spoil(file);
    if (IsSkipped())
        return;
    // Taken after the spoiling and before the library opens the folder, so that a change found
    // later is the library's doing.
    const auto before = Identity(file);

    SaveFiles files(folder.Path());
    const SaveSettings settings = files.SettingsFor(path);
    const CacheResult result = files.CacheFile(path);
    EXPECT_EQ(result.m_Outcome, CacheResult::Outcome::LeftAlone);
    EXPECT_THAT(result.m_Message, HasSubstr(file.string()));
    EXPECT_THAT(result.m_Message, HasSubstr("left as it is"));
    EXPECT_FALSE(files.KeyExists("Level", settings)) << "play starts from the defaults";

    files.Save("Level", std::int32_t(1), settings); // play goes on in memory
    EXPECT_EQ(files.Load<std::int32_t>("Level", settings), 1);
    try
    {
        files.StoreCachedFile(settings);
        FAIL() << "stored over a file left alone";
    }
    catch (const SaveError& _Error)
    {
        // The refusal must give the reason: the library remembers from CacheFile that this path
        // was left alone, even though it now has a cached copy to write.
        EXPECT_THAT(_Error.what(), HasSubstr("left as it was found at start"));
    }
    EXPECT_EQ(Identity(file), before);
    // Nothing was kept aside either: no name containing ".damaged" may appear beside the file.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr(".damaged")));
}

TEST_F(SaveFilesTest, UnknownKeysOfAGoodFileSurviveAStore)
{
    m_Folder.Write(c_Path, c_GoodFile);
    EXPECT_EQ(m_Files.CacheFile(c_Path).m_Outcome, CacheResult::Outcome::Read);
    EXPECT_EQ(m_Files.Load<std::int32_t>("Level", m_Settings), 2);
    // Adds one key and leaves the two from the file alone. The store writes the whole cache, so
    // keys this game never touched, such as those of a newer version, must come through unchanged.
    m_Files.Save("Vibration", false, m_Settings);
    m_Files.StoreCachedFile(m_Settings);

    const SaveFiles reopened = Reopened();
    EXPECT_EQ(reopened.Load<std::int32_t>("Level", m_Settings), 2);
    EXPECT_TRUE(reopened.Load<bool>("Sound", m_Settings));
    EXPECT_FALSE(reopened.Load<bool>("Vibration", m_Settings));
}

} // namespace
} // namespace Engine
