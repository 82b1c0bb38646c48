#include "platform/save/SaveFiles.h"

#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <limits>

namespace Engine
{
namespace
{
using ::testing::HasSubstr;

class SaveFilesTest : public ::testing::Test
{
protected:
    TempDir m_Folder;
    SaveFiles m_Files{m_Folder.Path()};
    const std::string c_Path = "Save/Player.es3";
    SaveSettings m_Settings = m_Files.SettingsFor(c_Path);

    void SetUp() override { m_Files.CacheFile(c_Path); }

    // A second library over the same folder, as after a restart.
    SaveFiles Reopened() const
    {
        SaveFiles files(m_Folder.Path());
        files.CacheFile(c_Path);
        return files;
    }
};

// Bit for bit: 0.0 and -0.0 must stay apart, as must nearby floats.
bool SameValue(const SaveValue& _A, const SaveValue& _B)
{
    if (std::holds_alternative<float>(_A) && std::holds_alternative<float>(_B))
        return std::bit_cast<std::uint32_t>(std::get<float>(_A)) ==
               std::bit_cast<std::uint32_t>(std::get<float>(_B));
    return _A == _B;
}

TEST_F(SaveFilesTest, EveryTypeReadsBackFromTheCacheAndFromStorage)
{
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
    auto save = [this](const std::string& _Key, const SaveValue& _Value)
    { std::visit([&](const auto& _Held) { m_Files.Save(_Key, _Held, m_Settings); }, _Value); };
    auto load = [](const SaveFiles& _Files, const std::string& _Key, const SaveSettings& _Settings,
                   const SaveValue& _Like)
    {
        return std::visit([&](const auto& _Held) -> SaveValue
                          { return _Files.Load<std::decay_t<decltype(_Held)>>(_Key, _Settings); },
                          _Like);
    };

    for (std::size_t i = 0; i < values.size(); ++i)
        save("Key" + std::to_string(i), values[i]);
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
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({
        "Level": {"type": "int", "value": 2},
        "Sound": {"type": "bool", "value": true},
        "GameplayDuration": {"type": "float", "value": 0.1},
        "LastDateTime": {"type": "string", "value": "2026-12-23 07:55:12"}})"));
    EXPECT_THAT(text, HasSubstr("0.1")) << text;
    EXPECT_THAT(text, ::testing::Not(HasSubstr("0.100000"))) << text;
}

TEST_F(SaveFilesTest, MissingKeysAndWrongTypesThrowNamingFileAndKey)
{
    EXPECT_FALSE(m_Files.KeyExists("Level", m_Settings));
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
    EXPECT_THROW((void)m_Files.Load<float>("Level", m_Settings), SaveError);
    EXPECT_THROW((void)m_Files.Load<std::string>("Level", m_Settings), SaveError);

    // A later save may change the type of a key.
    m_Files.Save("Level", std::string("two"), m_Settings);
    EXPECT_EQ(m_Files.Load<std::string>("Level", m_Settings), "two");
}

TEST_F(SaveFilesTest, RefusesValuesJsonCannotHoldAndPathsNeverCached)
{
    EXPECT_THROW(m_Files.Save("Nan", std::numeric_limits<float>::quiet_NaN(), m_Settings), SaveError);
    EXPECT_THROW(m_Files.Save("Inf", -std::numeric_limits<float>::infinity(), m_Settings), SaveError);
    EXPECT_THROW(m_Files.Save("Text", std::string("\xff\xfe"), m_Settings), SaveError);
    EXPECT_THROW(m_Files.Save("Overlong\xc0\xaf", true, m_Settings), SaveError);
    EXPECT_FALSE(m_Files.CachedFileExists(m_Settings)) << "a refused value must not create the file";

    const SaveSettings level = m_Files.SettingsFor("Save/Level.es3");
    EXPECT_THROW(m_Files.Save("Bonus", true, level), SaveError);
    EXPECT_THROW(m_Files.StoreCachedFile(level), SaveError);
}

TEST_F(SaveFilesTest, CachedAndStoredCopiesExistAndGoSeparately)
{
    EXPECT_FALSE(m_Files.CachedFileExists(m_Settings)) << "a missing file caches as no file";
    EXPECT_THROW(m_Files.StoreCachedFile(m_Settings), SaveError);

    m_Files.Save("Level", std::int32_t(3), m_Settings);
    EXPECT_TRUE(m_Files.CachedFileExists(m_Settings));
    EXPECT_FALSE(m_Files.StoredFileExists(c_Path)) << "saving writes only the cache";

    m_Files.StoreCachedFile(m_Settings);
    EXPECT_TRUE(m_Files.StoredFileExists(c_Path));

    m_Files.DeleteCachedFile(m_Settings);
    EXPECT_FALSE(m_Files.CachedFileExists(m_Settings));
    EXPECT_FALSE(m_Files.KeyExists("Level", m_Settings));
    EXPECT_TRUE(m_Files.StoredFileExists(c_Path));
    EXPECT_EQ(Reopened().Load<std::int32_t>("Level", m_Settings), 3);

    m_Files.Save("Level", std::int32_t(4), m_Settings); // a deleted copy starts anew
    EXPECT_EQ(m_Files.Load<std::int32_t>("Level", m_Settings), 4);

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
    m_Files.CacheFile(c_Path);
    EXPECT_EQ(m_Files.Load<std::int32_t>("Level", m_Settings), 5);
}

TEST_F(SaveFilesTest, StoreCreatesFoldersAndLeavesNoTemporaryFile)
{
    const SaveSettings deep = m_Files.SettingsFor("A/B/C/Deep.es3");
    m_Files.CacheFile("A/B/C/Deep.es3");
    m_Files.Save("Key", true, deep);
    m_Files.StoreCachedFile(deep);
    m_Files.StoreCachedFile(deep); // over an existing file too

    const std::filesystem::path folder = m_Folder.Path() / "A/B/C";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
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
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / (c_Path + ".tmp")));
    EXPECT_EQ(m_Folder.Read(c_Path + "/Inside"), "x");

    // And a folder at the path is no save file: caching it says so and touches nothing.
    EXPECT_THROW(m_Files.CacheFile(c_Path), SaveError);
    EXPECT_TRUE(std::filesystem::is_directory(m_Folder.Path() / c_Path));
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / (c_Path + ".damaged")));
}

TEST_F(SaveFilesTest, PathsLeavingTheDataFolderAreRefused)
{
    const std::vector<std::string> paths = {
        "../Player.es3",           "Save/../../Player.es3", "/tmp/Player.es3", "", "Save/", ".",
        std::string("Save/\0x", 6)};
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        EXPECT_THROW(m_Files.SettingsFor(path), SaveError);
        EXPECT_THROW(m_Files.CacheFile(path), SaveError);
        EXPECT_THROW(m_Files.StoredFileExists(path), SaveError);
        EXPECT_THROW(m_Files.DeleteStoredFile(path), SaveError);
    }
    EXPECT_EQ(m_Files.SettingsFor("Save//./Player.es3"), m_Settings) << "one file, one cached copy";
    EXPECT_EQ(m_Files.StoragePathOf("./Save/Player.es3"), m_Folder.Path() / "Save/Player.es3");
}

// What a damaged file must do, whatever the damage: kept aside, an empty cache, a message.
struct DamageCase
{
    const char* name;
    std::string bytes;
};

class SaveFilesDamageTest : public SaveFilesTest, public ::testing::WithParamInterface<DamageCase>
{
protected:
    void SetUp() override {} // the file is written first, then cached by the test
};

const std::string c_GoodFile = R"({"Level":{"type":"int","value":2},"Sound":{"type":"bool","value":true}})";

INSTANTIATE_TEST_SUITE_P(
    Damage, SaveFilesDamageTest,
    ::testing::Values(DamageCase{"BadJson", "{\"Level\": {\"type\": \"int\", \"value\": 2},,}"},
                      DamageCase{"Truncated", c_GoodFile.substr(0, c_GoodFile.size() / 2)},
                      DamageCase{"Empty", ""}, DamageCase{"Binary", std::string("\0\x01\x02\xff", 4)},
                      DamageCase{"TopLevelArray", "[1, 2]"}, DamageCase{"BareValue", R"({"Level": 2})"},
                      DamageCase{"MissingValue", R"({"Level": {"type": "int"}})"},
                      DamageCase{"ExtraMember", R"({"Level": {"type": "int", "value": 2, "more": 1}})"},
                      DamageCase{"UnknownTypeTag", R"({"Level": {"type": "long", "value": 2}})"},
                      DamageCase{"IntOutOfRange", R"({"Level": {"type": "int", "value": 2147483648}})"},
                      DamageCase{"IntHoldingFraction", R"({"Level": {"type": "int", "value": 2.5}})"},
                      DamageCase{"BoolHoldingNumber", R"({"Sound": {"type": "bool", "value": 1}})"},
                      DamageCase{"FloatTooLarge", R"({"Duration": {"type": "float", "value": 1e300}})"},
                      DamageCase{"StringHoldingNull", R"({"Date": {"type": "string", "value": null}})"},
                      DamageCase{"NotUtf8", "{\"Name\": {\"type\": \"string\", \"value\": \"\xff\"}}"}),
    [](const ::testing::TestParamInfo<DamageCase>& _Info) { return _Info.param.name; });

TEST_P(SaveFilesDamageTest, IsKeptAsideAndTheCacheStartsEmpty)
{
    m_Folder.Write(c_Path + ".damaged", "an older damaged file");
    m_Folder.Write(c_Path, GetParam().bytes);
    try
    {
        m_Files.CacheFile(c_Path);
        FAIL() << "no error for a damaged file";
    }
    catch (const SaveError& _Error)
    {
        EXPECT_THAT(_Error.what(), HasSubstr("Player.es3 was damaged"));
        EXPECT_THAT(_Error.what(),
                    HasSubstr("kept aside as " + (m_Folder.Path() / c_Path).string() + ".damaged"));
    }
    EXPECT_EQ(m_Folder.Read(c_Path + ".damaged"), GetParam().bytes);
    EXPECT_FALSE(m_Files.StoredFileExists(c_Path));
    EXPECT_FALSE(m_Files.CachedFileExists(m_Settings));
    EXPECT_FALSE(m_Files.KeyExists("Level", m_Settings));

    // Play goes on: the next store writes a fresh file and leaves the damaged one alone.
    m_Files.Save("Level", std::int32_t(1), m_Settings);
    m_Files.StoreCachedFile(m_Settings);
    EXPECT_EQ(Reopened().Load<std::int32_t>("Level", m_Settings), 1);
    EXPECT_EQ(m_Folder.Read(c_Path + ".damaged"), GetParam().bytes);
}

TEST_F(SaveFilesTest, DamagedFileThatCannotBeKeptAsideIsNeverOverwritten)
{
    m_Folder.Write(c_Path, "{damaged");
    m_Folder.Write(c_Path + ".damaged/Blocker", "x"); // a full folder cannot be renamed over
    try
    {
        m_Files.CacheFile(c_Path);
        FAIL() << "no error for a damaged file";
    }
    catch (const SaveError& _Error)
    {
        EXPECT_THAT(_Error.what(), HasSubstr("could not be kept aside"));
    }
    EXPECT_THROW(m_Files.Save("Level", std::int32_t(1), m_Settings), SaveError);
    EXPECT_THROW(m_Files.StoreCachedFile(m_Settings), SaveError);
    EXPECT_EQ(m_Folder.Read(c_Path), "{damaged");
}

TEST_F(SaveFilesTest, UnknownKeysOfAGoodFileSurviveAStore)
{
    m_Folder.Write(c_Path, c_GoodFile);
    m_Files.CacheFile(c_Path);
    EXPECT_EQ(m_Files.Load<std::int32_t>("Level", m_Settings), 2);
    m_Files.Save("Vibration", false, m_Settings);
    m_Files.StoreCachedFile(m_Settings);

    const SaveFiles reopened = Reopened();
    EXPECT_EQ(reopened.Load<std::int32_t>("Level", m_Settings), 2);
    EXPECT_TRUE(reopened.Load<bool>("Sound", m_Settings));
    EXPECT_FALSE(reopened.Load<bool>("Vibration", m_Settings));
}

} // namespace
} // namespace Engine
