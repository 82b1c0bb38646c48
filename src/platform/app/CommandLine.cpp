/*
 * Turns the argument list into a CommandLine in one pass from left to right, then refuses pairs of
 * options that exclude each other. An option is matched against the caller's extra options first
 * and the built-in names second; the lambda value() fetches the argument after it and moves the
 * loop on. Number options go through strict helpers that accept a text only when all of it was
 * read. A failure sets _Error and returns nullopt, so a half-filled result never reaches the
 * caller.
 */
#include "platform/app/CommandLine.h"

#include "platform/core/MessageText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Engine
{

std::string Usage(const std::vector<ExtraOption>& _Extra)
{
    std::string usage =
        "usage: airlands [--headless] [--frames N] [--dt SECONDS] [--save-dir DIR] [--content DIR] "
        "[--seed N]\n"
        "                [--clock-offset SECONDS]"
        " [--log-level info|warning|error] [--screenshot FILE] [--input-script FILE]\n"
        "                [--dump-state FILE] [--control] [--size WxH] [--fps N]";
    // A flag named --demo adds " [--demo]" and a valued option named --level adds " [--level N]",
    // so _Extra shows up between the built-in options and --help.
    for (const ExtraOption& option : _Extra)
        usage += " [" + option.name + (option.flag ? "]" : " N]");
    return usage + " [--help]\n";
}

bool ParseWholeNumber(const std::string& _Text, uint64_t& _Out)
{
    // from_chars takes no sign or leading space, and the end check refuses anything left over:
    // "12x" fails although 12 was read. _Out may already hold that 12 then, so use it only after a
    // true result. A number past 64 bits fails instead of wrapping.
    auto [end, error] = std::from_chars(_Text.data(), _Text.data() + _Text.size(), _Out);
    return error == std::errc() && end == _Text.data() + _Text.size() && !_Text.empty();
}

namespace
{
// Frame times: a tiny one stops the clock (it rounds to 0 in a float), a long one skips the game.
constexpr double c_MinFrameTime = 1e-4;
// Both bounds are inclusive and are spelled out again in the --dt error text, which has to change
// with them.
constexpr double c_MaxFrameTime = 1.0;
// A hundred years either way keeps every shifted date printable.
constexpr long long c_MaxClockOffset = 100LL * 366 * 24 * 3600;
// Window sides: below a few dozen points nothing is readable, past 4096 a frame buffer costs more
// memory than the game.
constexpr uint64_t c_MinSide = 16;
constexpr uint64_t c_MaxSide = 4096;
constexpr uint64_t c_MaxFps = 1000;

// "WxH" with both sides whole numbers in range.
bool ParseSize(const std::string& _Text, glm::ivec2& _Out)
{
    // The first x splits the text, so "800x600x2" leaves "600x2" for the height and fails there,
    // and "x600" fails on its empty width.
    const size_t x = _Text.find('x');
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !ParseWholeNumber(_Text.substr(0, x), w) ||
        !ParseWholeNumber(_Text.substr(x + 1), h))
        return false;
    // Compared as 64-bit values, before the casts to int, so a huge side cannot wrap into the
    // accepted range.
    if (w < c_MinSide || w > c_MaxSide || h < c_MinSide || h > c_MaxSide)
        return false;
    _Out = {int(w), int(h)};
    return true;
}

bool ParseSeconds(const std::string& _Text, float& _Out)
{
    try
    {
        size_t used = 0;
        double v = std::stod(_Text, &used);
        // stod stops at the first character it cannot use, so "0.5s" is caught by the used count;
        // it also reads "inf" and "nan", which isfinite refuses. Text without a number, or one too
        // large for a double, throws and ends in the catch below.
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

// --help only sets a field and parsing goes on, so a bad argument after it still fails. A repeated
// option keeps its last value: "--frames 5 --frames 9" gives 9. _Error is left as it was on
// success.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& _Args, std::string& _Error,
                                            const std::vector<ExtraOption>& _Extra)
{
    CommandLine line;
    for (size_t i = 0; i < _Args.size(); ++i)
    {
        const std::string& arg = _Args[i];
        auto value = [&](std::string& _Out)
        {
            // The next argument is taken even when it starts with a dash, which lets
            // --clock-offset read -60. An empty one counts as missing, so a string option that was
            // given is never empty.
            if (i + 1 >= _Args.size() || _Args[i + 1].empty())
            {
                _Error = arg + " needs a value";
                return false;
            }
            _Out = _Args[++i];
            return true;
        };
        std::string text;
        // Looked up first, so an extra option named like a built-in one takes its place.
        auto extra = std::find_if(_Extra.begin(), _Extra.end(),
                                  [&](const ExtraOption& _Option) { return _Option.name == arg; });
        if (extra != _Extra.end() && extra->flag)
            line.extra[arg] = 1;
        else if (extra != _Extra.end())
        {
            uint64_t n = 0;
            if (!value(text))
                return std::nullopt;
            // Zero is refused, so a stored entry is at least 1; the maximum itself is accepted.
            if (!ParseWholeNumber(text, n) || n == 0 || n > extra->max)
            {
                _Error = arg + " needs a whole number from 1 to " + std::to_string(extra->max) + ", not \"" +
                         CutText(text) + "\"";
                return std::nullopt;
            }
            line.extra[arg] = n;
        }
        else if (arg == "--headless")
            line.headless = true;
        else if (arg == "--help" || arg == "-h")
            line.help = true;
        else if (arg == "--frames")
        {
            uint64_t n = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseWholeNumber(text, n) || n == 0)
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
            if (!ParseWholeNumber(text, line.seed))
            {
                _Error = "--seed needs a whole number, not \"" + text + "\"";
                return std::nullopt;
            }
        }
        else if (arg == "--clock-offset")
        {
            if (!value(text))
                return std::nullopt;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), line.clockOffset);
            if (error != std::errc() || end != text.data() + text.size() ||
                std::llabs(line.clockOffset) > c_MaxClockOffset)
            {
                _Error = "--clock-offset needs whole seconds from -" + std::to_string(c_MaxClockOffset) +
                         " to " + std::to_string(c_MaxClockOffset) + ", not \"" + CutText(text) + "\"";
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
        else if (arg == "--control")
            line.control = true;
        else if (arg == "--size")
        {
            glm::ivec2 size{0};
            if (!value(text))
                return std::nullopt;
            if (!ParseSize(text, size))
            {
                _Error = "--size needs WIDTHxHEIGHT, each from " + std::to_string(c_MinSide) + " to " +
                         std::to_string(c_MaxSide) + ", not \"" + CutText(text) + "\"";
                return std::nullopt;
            }
            line.size = size;
        }
        else if (arg == "--fps")
        {
            uint64_t n = 0;
            if (!value(text))
                return std::nullopt;
            // Unlike --frames, 0 passes here. Since fps is optional, a given 0 stays distinct from
            // no option at all.
            if (!ParseWholeNumber(text, n) || n > c_MaxFps)
            {
                _Error = "--fps needs a whole number from 0 (no cap) to " + std::to_string(c_MaxFps) +
                         ", not \"" + CutText(text) + "\"";
                return std::nullopt;
            }
            line.fps = n;
        }
        else
        {
            _Error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the two options may come in either order. Testing for empty is
    // enough to know whether the file was named, since value() refuses empty text.
    if (!line.screenshot.empty() && line.headless)
    {
        _Error = "--screenshot needs the window (it cannot be used with --headless)";
        return std::nullopt;
    }
    if (line.control && !line.inputScript.empty())
    {
        _Error = "--control and --input-script cannot be used together (one source of input)";
        return std::nullopt;
    }
    return line;
}

} // namespace Engine
