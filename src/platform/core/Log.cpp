/*
 * Sends each line to stderr, to an optional file and to the registered listeners, all through
 * Write. One State holds the minimum level, the file and the listeners; the level filters only the
 * two outputs, not the listeners. Capture is itself a listener that stores what it hears.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <vector>

namespace Engine
{

const char* ToString(LogLevel _Level)
{
    switch (_Level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

namespace Log
{
namespace
{
struct State
{
    LogLevel minimum = LogLevel::Info;
    std::FILE* file = nullptr;
    std::map<int, Listener> listeners;
    int nextId = 1;

    ~State()
    {
        if (file)
            std::fclose(file);
    }
};

State& GetState()
{
    static State state;
    return state;
}
} // namespace

void Write(LogLevel _Level, std::string_view _Message)
{
    State& s = GetState();
    if (_Level >= s.minimum)
    {
        // A string_view need not end in a zero byte, so the length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(_Level), int(_Message.size()), _Message.data());
        if (s.file)
        {
            std::fprintf(s.file, "[%s] %.*s\n", ToString(_Level), int(_Message.size()), _Message.data());
            // Flushed per line, so the line has left the process's buffer even if the game crashes
            // next.
            std::fflush(s.file);
        }
    }
    // Copy: a listener may remove itself while it is called.
    auto listeners = s.listeners;
    // Since this runs over the copy, a listener removed during a line still receives that line.
    for (auto& [id, listener] : listeners)
        listener(_Level, _Message);
}

void Info(std::string_view _Message)
{
    Write(LogLevel::Info, _Message);
}
void Warning(std::string_view _Message)
{
    Write(LogLevel::Warning, _Message);
}
void Error(std::string_view _Message)
{
    Write(LogLevel::Error, _Message);
}

void SetMinimumLevel(LogLevel _Level)
{
    GetState().minimum = _Level;
}

void SetFile(const std::string& _Path)
{
    State& s = GetState();
    if (s.file)
        std::fclose(s.file);
    s.file = _Path.empty() ? nullptr : std::fopen(_Path.c_str(), "a");
    // The file is null here, so this nested Write reaches stderr and the listeners only.
    if (!_Path.empty() && !s.file)
        Warning("Cannot open the log file " + _Path);
}

int AddListener(Listener _Listener)
{
    State& s = GetState();
    int id = s.nextId++;
    s.listeners[id] = std::move(_Listener);
    return id;
}

void RemoveListener(int _Id)
{
    GetState().listeners.erase(_Id);
}

// The listener holds this, which is why a Capture must not be copied. m_Lines is declared before
// m_Id, so it exists before the first line can arrive.
Capture::Capture()
    : m_Id(AddListener(
          [this](LogLevel _Level, std::string_view _Text) {
              m_Lines.push_back({_Level, std::string(_Text)});
          }))
{
}

Capture::~Capture()
{
    RemoveListener(m_Id);
}

bool Capture::Contains(LogLevel _Level, std::string_view _Fragment) const
{
    for (const Line& line : m_Lines)
        if (line.level == _Level && line.text.find(_Fragment) != std::string::npos)
            return true;
    return false;
}

int Capture::Count(LogLevel _Level) const
{
    int n = 0;
    for (const Line& line : m_Lines)
        n += line.level == _Level;
    return n;
}

} // namespace Log
} // namespace Engine
