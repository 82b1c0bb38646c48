#include "platform/app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace Engine
{

const char* Usage()
{
    return "usage: airlands [--headless] [--frames N] [--dt SECONDS] [--save-dir DIR] [--content DIR] "
           "[--seed N]\n"
           "                [--log-level info|warning|error] [--screenshot FILE] [--input-script FILE]\n"
           "                [--dump-state FILE] [--help]\n";
}

namespace
{
bool ParseUnsigned(const std::string& _Text, uint64_t& _Out)
{
    auto [end, error] = std::from_chars(_Text.data(), _Text.data() + _Text.size(), _Out);
    return error == std::errc() && end == _Text.data() + _Text.size() && !_Text.empty();
}

// Frame times: a tiny one stops the clock (it rounds to 0 in a float), a long one skips the game.
constexpr double c_MinFrameTime = 1e-4;
constexpr double c_MaxFrameTime = 1.0;

bool ParseSeconds(const std::string& _Text, float& _Out)
{
    try
    {
        size_t used = 0;
        double v = std::stod(_Text, &used);
        if (used != _Text.size() || !std::isfinite(v) || v < c_MinFrameTime || v > c_MaxFrameTime)
            return false;
        _Out = float(v);
        return true;
    }
    catch (...)
    {
        return false;
    }
}
} // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& _Args, std::string& _Error)
{
    CommandLine line;
    for (size_t i = 0; i < _Args.size(); ++i)
    {
        const std::string& arg = _Args[i];
        auto value = [&](std::string& _Out)
        {
            if (i + 1 >= _Args.size() || _Args[i + 1].empty())
            {
                _Error = arg + " needs a value";
                return false;
            }
            _Out = _Args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless")
            line.headless = true;
        else if (arg == "--help" || arg == "-h")
            line.help = true;
        else if (arg == "--frames")
        {
            uint64_t n = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseUnsigned(text, n) || n == 0)
            {
                _Error = "--frames needs a positive whole number, not \"" + text + "\"";
                return std::nullopt;
            }
            line.frames = n;
        }
        else if (arg == "--dt")
        {
            float dt = 0.f;
            if (!value(text))
                return std::nullopt;
            if (!ParseSeconds(text, dt))
            {
                _Error = "--dt needs seconds from 0.0001 to 1, not \"" + text + "\"";
                return std::nullopt;
            }
            line.dt = dt;
        }
        else if (arg == "--seed")
        {
            if (!value(text))
                return std::nullopt;
            if (!ParseUnsigned(text, line.seed))
            {
                _Error = "--seed needs a whole number, not \"" + text + "\"";
                return std::nullopt;
            }
        }
        else if (arg == "--log-level")
        {
            if (!value(text))
                return std::nullopt;
            if (text == "info")
                line.logLevel = LogLevel::Info;
            else if (text == "warning")
                line.logLevel = LogLevel::Warning;
            else if (text == "error")
                line.logLevel = LogLevel::Error;
            else
            {
                _Error = "--log-level is info, warning or error, not \"" + text + "\"";
                return std::nullopt;
            }
        }
        else if (arg == "--save-dir")
        {
            if (!value(line.saveDir))
                return std::nullopt;
        }
        else if (arg == "--content")
        {
            if (!value(line.contentDir))
                return std::nullopt;
        }
        else if (arg == "--screenshot")
        {
            if (!value(line.screenshot))
                return std::nullopt;
        }
        else if (arg == "--input-script")
        {
            if (!value(line.inputScript))
                return std::nullopt;
        }
        else if (arg == "--dump-state")
        {
            if (!value(line.dumpState))
                return std::nullopt;
        }
        else
        {
            _Error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    if (!line.screenshot.empty() && line.headless)
    {
        _Error = "--screenshot needs the window (it cannot be used with --headless)";
        return std::nullopt;
    }
    return line;
}

} // namespace Engine
