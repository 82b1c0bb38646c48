#include "platform/device/Analytics.h"

#include "platform/core/Log.h"
#include "platform/core/WallClock.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>

namespace Engine::Analytics
{
namespace
{
// Past this at start the file is set aside, so years of play do not fill the disk.
constexpr std::uintmax_t c_MaxFileBytes = 1 << 20;

struct State
{
    std::vector<Event> events;
    std::filesystem::path file;
    std::ofstream out;
    bool reportedFailure = false;
};

State& S()
{
    static State state;
    return state;
}

std::string UtcText(WallClock::TimePoint _Time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(_Time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// NaN and infinities have no JSON number: they are written as null.
nlohmann::json NumberJson(float _Value)
{
    if (!std::isfinite(_Value))
        return nullptr;
    return std::stod(FloatText(_Value));
}

void Send(std::string _Name, nlohmann::json _Parameters = nlohmann::json::object())
{
    State& s = S();
    s.events.push_back({UtcText(WallClock::Now()), std::move(_Name), std::move(_Parameters)});
    if (!s.out.is_open())
        return;
    const Event& e = s.events.back();
    // Written by hand to keep the fields in reading order (the library sorts them); text that is not
    // UTF-8 is written with replacement characters instead of throwing.
    auto text = [](const nlohmann::json& _Value)
    { return _Value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
    s.out << "{\"time\":" << text(e.time) << ",\"name\":" << text(e.name)
          << ",\"parameters\":" << text(e.parameters) << "}\n";
    s.out.flush(); // one line per event, whole, even if the game is killed after it
    if (!s.out && !s.reportedFailure)
    {
        s.reportedFailure = true;
        Log::Error("[Analytics] Events could not be written to " + s.file.string());
    }
}
} // namespace

std::string FloatText(float _Value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof(text), _Value);
    return std::string(text, written.ptr);
}

void DesignEvent(const std::string& _EventName, float _Value)
{
    Send("design", {{"event", _EventName}, {"value", NumberJson(_Value)}});
}

void LevelStarted(const std::string& _Level)
{
    Send("levelStarted", {{"level", _Level}});
}

void LevelCompleted()
{
    Send("levelCompleted");
}

void MainMenuLoaded()
{
    Send("mainMenuLoaded");
}

void GameplayStarted()
{
    Send("gameplayStarted");
}

void RewardedAdSuggested(const std::string& _Placement, const std::string& _PlacementType)
{
    Send("rewardedAdSuggested", {{"placement", _Placement}, {"placementType", _PlacementType}});
}

void SetFile(const std::filesystem::path& _File)
{
    State& s = S();
    s.out.close();
    s.file = _File;
    s.reportedFailure = false;
    if (_File.empty())
        return;
    std::error_code error;
    if (std::filesystem::file_size(_File, error) > c_MaxFileBytes && !error)
    {
        std::filesystem::path previous = _File;
        previous += ".previous";
        std::filesystem::rename(_File, previous, error);
    }
    s.out.open(_File, std::ios::binary | std::ios::app);
    if (!s.out.is_open())
    {
        s.reportedFailure = true;
        Log::Error("[Analytics] Cannot write " + _File.string() + ": events are kept in memory only");
    }
}

const std::vector<Event>& Events()
{
    return S().events;
}

void Reset()
{
    State& s = S();
    s.out.close();
    s = State{};
}

} // namespace Engine::Analytics
