// CurrencyStr: the one formatter of currency counts. Counts from 1000 up are shortened with a
// letter suffix and at most one truncated decimal: 12345 shows as "12.3K", 1999 as "1.9K",
// 1000000 as "1M". Counts below 1000, negative ones included, are shown in full.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CurrencyStr
{
public:
    // Index i stands for thousands to the power i; case matters ("q" is 5, "Q" is 6).
    static constexpr std::array<std::string_view, 11> s_Letters{"",  "K", "M", "B", "T", "q",
                                                                "Q", "s", "S", "O", "N"};

    static std::string Format(int32_t _Value);
};
