#include "economy/CurrencyStr.h"

std::string CurrencyStr::Format(int32_t _Value)
{
    if (_Value < 1000)
    {
        std::string text = std::to_string(_Value);
        text.append(s_Letters[0]);
        return text;
    }

    // Divide by 1000 until the last dividend is at most 999999: the integer part is then 1 to 999.
    int32_t value = _Value;
    int32_t dividend = 0;
    size_t step = 0;
    do
    {
        dividend = value;
        value /= 1000;
        ++step;
    } while (dividend > 999999);

    std::string text = std::to_string(value);
    int32_t remainder = dividend - value * 1000;
    if (remainder > 99)
    {
        text.push_back('.'); // truncated, never rounded
        text.append(std::to_string(remainder / 100));
    }
    text.append(s_Letters[step]);
    return text;
}
