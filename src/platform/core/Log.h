// The game's log: three levels, written to stderr and to a log file in the data folder.
// Listeners see every line (tests use this to check what was reported).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class LogLevel
{
    Info,
    Warning,
    Error
};

const char* ToString(LogLevel _Level);

namespace Log
{

void Info(std::string_view _Message);
void Warning(std::string_view _Message);
void Error(std::string_view _Message);
void Write(LogLevel _Level, std::string_view _Message);

// Lines below this level are dropped (stderr and file alike).
void SetMinimumLevel(LogLevel _Level);
// Opens (appending) the log file; an empty path closes it.
void SetFile(const std::string& _Path);

using Listener = std::function<void(LogLevel, std::string_view)>;
// Returns an id for RemoveListener. Listeners see every line, whatever the minimum level.
int AddListener(Listener _Listener);
void RemoveListener(int _Id);

// RAII listener that records lines, for tests and tools.
class Capture
{
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    struct Line
    {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return m_Lines; }
    bool Contains(LogLevel _Level, std::string_view _Fragment) const;
    int Count(LogLevel _Level) const;

private:
    std::vector<Line> m_Lines;
    int m_Id;
};

} // namespace Log
} // namespace Engine
