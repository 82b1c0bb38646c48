/*
 * Converts times to local date text and back, and checks that nothing but the one exact form is
 * accepted. Parsing returns an empty optional for bad text, so the tests look at the result before
 * they use its value.
 */
#include "platform/save/DateText.h"

#include <gtest/gtest.h>

#include <cctype>

namespace Engine
{
namespace
{
using namespace std::chrono;

TEST(DateTextTest, NowReadsBackToTheSecond)
{
    const system_clock::time_point now = system_clock::now();
    const std::string text = FormatLocalDateTime(now);
    // Turning digits into zeros leaves only the layout, which can be compared although the current
    // time is different at each run.
    std::string shape = text;
    for (char& c : shape)
        if (std::isdigit(static_cast<unsigned char>(c)))
            c = '0';
    EXPECT_EQ(shape, "0000-00-00 00:00:00") << text;

    const std::optional<system_clock::time_point> parsed = ParseLocalDateTime(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    // The text has no fractions of a second, so the time read back equals the start time rounded
    // down.
    EXPECT_EQ(*parsed, floor<seconds>(now));
}

TEST(DateTextTest, TextReadsBackToTheSameText)
{
    // Noon: no time zone moves its clocks then.
    for (const char* text :
         {"2026-12-23 12:55:12", "2028-02-29 12:00:00", "1999-12-31 12:59:59", "2026-01-01 12:00:00"})
    {
        const std::optional<system_clock::time_point> parsed = ParseLocalDateTime(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(FormatLocalDateTime(*parsed), text);
    }
    // Noon to noon on two ordinary December days is 24 hours, so the parsed values are real points
    // in time and can be subtracted.
    EXPECT_EQ(*ParseLocalDateTime("2026-12-24 12:00:00") - *ParseLocalDateTime("2026-12-23 12:00:00"),
              hours(24));
}

TEST(DateTextTest, OtherTextIsRefused)
{
    // The form is strict: no spaces around it, no T, no missing seconds, and no sign, although a
    // number parser might accept "+026". The date must exist too: 29 February is refused for 2027,
    // while the test above accepts it for 2028. Hour 24 and second 60 are out of range.
    for (const char* text : {"",
                             "2026-12-23",
                             "2026-12-23T12:55:12",
                             "2026-12-23 12:55:12 ",
                             " 2026-12-23 12:55:12",
                             "2026-12-23 12:55",
                             "2026/12/23 12:55:12",
                             "2026-1a-23 12:55:12",
                             "+026-12-23 12:55:12",
                             "2026-00-10 12:00:00",
                             "2026-13-01 12:00:00",
                             "2026-12-00 12:00:00",
                             "2026-12-32 12:00:00",
                             "2026-02-30 12:00:00",
                             "2027-02-29 12:00:00",
                             "2026-04-31 12:00:00",
                             "2026-12-23 24:00:00",
                             "2026-12-23 12:60:00",
                             "2026-12-23 12:00:60",
                             "23.12.2026 12:55:1"})
        EXPECT_FALSE(ParseLocalDateTime(text).has_value()) << text;
}

} // namespace
} // namespace Engine
