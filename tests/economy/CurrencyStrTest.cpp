#include "economy/CurrencyStr.h"

#include <gtest/gtest.h>

#include <climits>

TEST(CurrencyStr, ShortensFromOneThousandWithOneTruncatedDecimal)
{
    struct Case
    {
        int32_t value;
        const char* text;
    };
    const Case cases[] = {
        // Shown in full below 1000, negatives never shortened.
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {-1, "-1"},
        {-1500, "-1500"},
        {-5000, "-5000"},
        {INT32_MIN, "-2147483648"},
        // Thousands: a decimal only when the remainder is above 99, truncated, never "x.0".
        {1000, "1K"},
        {1050, "1K"},
        {1099, "1K"},
        {1100, "1.1K"},
        {1999, "1.9K"},
        {9999, "9.9K"},
        {10000, "10K"},
        {10099, "10K"},
        {10100, "10.1K"},
        {12345, "12.3K"},
        {99999, "99.9K"},
        {100000, "100K"},
        {999999, "999.9K"},
        // Millions: the decimal comes from the remainder of the last division only.
        {1000000, "1M"},
        {1099999, "1M"},
        {1100000, "1.1M"},
        {1234567, "1.2M"},
        {999999999, "999.9M"},
        // Billions.
        {1000000000, "1B"},
        {2147483647, "2.1B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrencyStr::Format(c.value), c.text) << c.value;
}
