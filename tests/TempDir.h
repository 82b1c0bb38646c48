// A fresh temporary folder per test, removed with everything in it when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempDir
{
public:
    TempDir()
    {
        // mkdtemp replaces the X characters in place, so it needs this writable string, which
        // afterwards holds the real path.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "airlands-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_Path = pattern;
        // A non-fatal check, because the fatal ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_FALSE(m_Path.empty()) << "cannot create a temporary folder";
    }
    ~TempDir()
    {
        // The overload taking an error code reports a failed removal there and does not throw it
        // out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other is still in use.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

    // Writes _Bytes to the file at _Relative, creating its folders.
    std::filesystem::path Write(const std::string& _Relative, const std::string& _Bytes) const
    {
        const std::filesystem::path file = m_Path / _Relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(file, std::ios::binary) << _Bytes;
        return file;
    }
    std::string Read(const std::string& _Relative) const
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(m_Path / _Relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& _Relative) const { return std::filesystem::exists(m_Path / _Relative); }

private:
    std::filesystem::path m_Path;
};
