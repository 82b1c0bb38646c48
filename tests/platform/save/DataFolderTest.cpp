/*
 * Checks where the save data goes for given environment variables, and that folders are created or
 * the failure is explained. The variables belong to the whole process, so a scope guard sets them
 * and puts them back.
 */
#include "platform/save/DataFolder.h"

#include "platform/save/SaveError.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace Engine
{
namespace
{
// Sets or clears an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* _Name, const char* _Value) : m_Name(_Name)
    {
        // The old value must be copied before the variable is overwritten, since the pointer from
        // getenv may not survive that.
        if (const char* old = std::getenv(_Name))
            m_Old = old;
        _Value ? ::setenv(_Name, _Value, 1) : ::unsetenv(_Name);
    }
    ~ScopedEnv() { m_Old ? ::setenv(m_Name, m_Old->c_str(), 1) : ::unsetenv(m_Name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
    const char* m_Name;
    // Empty when the variable was not set, which is different from set to an empty text.
    std::optional<std::string> m_Old;
};

TEST(DataFolderTest, FollowsTheXdgRule)
{
    struct Case
    {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // An unset, empty or relative XDG_DATA_HOME falls back to HOME. Without a usable HOME either,
    // the result is a relative folder.
    for (const Case& c : {Case{"/data/home", "/home/me", "/data/home/airlands"},
                          Case{nullptr, "/home/me", "/home/me/.local/share/airlands"},
                          Case{"", "/home/me", "/home/me/.local/share/airlands"},
                          Case{"relative/data", "/home/me", "/home/me/.local/share/airlands"},
                          Case{nullptr, nullptr, "airlands"}, Case{nullptr, "", "airlands"}})
    {
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataFolder(), std::filesystem::path(c.expected))
            << "XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

TEST(DataFolderTest, CreatesNestedFoldersOrSaysWhyNot)
{
    TempDir folder;
    CreateFolders(folder.Path() / "a/b/c");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "a/b/c"));
    // Folders that already exist are no error.
    EXPECT_NO_THROW(CreateFolders(folder.Path() / "a/b/c"));

    folder.Write("file", "x");
    try
    {
        CreateFolders(folder.Path() / "file/sub");
        FAIL() << "a file stands in the way";
    }
    catch (const SaveError& _Error)
    {
        EXPECT_NE(std::string(_Error.what()).find("file/sub"), std::string::npos) << _Error.what();
    }
}

} // namespace
} // namespace Engine
