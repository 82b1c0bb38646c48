#include "platform/save/DateText.h"

#include <ctime>

namespace Engine
{
namespace
{
constexpr std::string_view c_Form = "0000-00-00 00:00:00"; // 0 stands for a digit

// The number written at [_Start, _Start + _Length) of _Text, whose characters are known digits.
int Field(std::string_view _Text, std::size_t _Start, std::size_t _Length)
{
    int value = 0;
    for (const char digit : _Text.substr(_Start, _Length))
        value = value * 10 + (digit - '0');
    return value;
}
} // namespace

std::string FormatLocalDateTime(std::chrono::system_clock::time_point _Time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(_Time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

std::optional<std::chrono::system_clock::time_point> ParseLocalDateTime(std::string_view _Text)
{
    if (_Text.size() != c_Form.size())
        return std::nullopt;
    for (std::size_t i = 0; i < c_Form.size(); ++i)
    {
        const bool digit = _Text[i] >= '0' && _Text[i] <= '9';
        if (c_Form[i] == '0' ? !digit : _Text[i] != c_Form[i])
            return std::nullopt;
    }

    std::tm local{};
    local.tm_year = Field(_Text, 0, 4) - 1900;
    local.tm_mon = Field(_Text, 5, 2) - 1;
    local.tm_mday = Field(_Text, 8, 2);
    local.tm_hour = Field(_Text, 11, 2);
    local.tm_min = Field(_Text, 14, 2);
    local.tm_sec = Field(_Text, 17, 2);
    local.tm_isdst = -1; // let the time zone say whether summer time applies
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_mday > 31 ||
        local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 59)
        return std::nullopt;

    const int year = local.tm_year, month = local.tm_mon, day = local.tm_mday;
    const std::time_t seconds = std::mktime(&local);
    // mktime moves a day past the month's end into the next month: such a day does not exist.
    if (seconds == std::time_t(-1) || local.tm_year != year || local.tm_mon != month || local.tm_mday != day)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

} // namespace Engine
