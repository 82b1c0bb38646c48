/*
 * Makes text fit for one log line by cutting it on a UTF-8 boundary and escaping control
 * characters.
 */
#include "platform/core/MessageText.h"

namespace Engine
{

std::string CutText(std::string_view _Text, std::size_t _Length)
{
    std::size_t end = _Text.size() < _Length ? _Text.size() : _Length;
    // Cutting "aé" (3 bytes) at 2 would split the é, so end moves back to 1 and the result is
    // "a...".
    while (end > 0 && end < _Text.size() && (static_cast<unsigned char>(_Text[end]) & 0xC0) == 0x80)
        --end; // a continuation byte: back to the start of its sequence
    std::string out;
    out.reserve(end + 3);
    static constexpr char c_Digits[] = "0123456789abcdef";
    for (char ch : _Text.substr(0, end))
    {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f)
            out += {'\\', 'x', c_Digits[c >> 4], c_Digits[c & 15]};
        else
            out += ch;
    }
    if (end < _Text.size())
        out += "...";
    return out;
}

} // namespace Engine
