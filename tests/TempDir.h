// A fresh temporary folder per test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class TempDir
{
public:
    TempDir()
    {
        std::random_device rd;
        m_Path = std::filesystem::temp_directory_path() /
                 ("airlands-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_Path);
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

    void Write(const std::string& _Relative, const std::string& _Text) const
    {
        std::filesystem::path p = m_Path / _Relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << _Text;
    }
    std::string Read(const std::string& _Relative) const
    {
        std::ifstream in(m_Path / _Relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& _Relative) const { return std::filesystem::exists(m_Path / _Relative); }

private:
    std::filesystem::path m_Path;
};
