/*
 * Converts a table of typed values to JSON text and back. Each value is written with a type tag,
 * and decoding goes by that tag and checks that the value fits it. Decoding is all or nothing: the
 * first bad entry throws SaveError and no table is returned.
 */
#include "platform/save/SaveEncoding.h"

#include "platform/core/JsonText.h"
#include "platform/save/SaveError.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace Engine
{
namespace
{
using Json = nlohmann::json;

// The shortest decimal that reads back as this float, held as the double it denotes: the JSON
// writer then prints the same short text ("0.1", not "0.10000000149011612"). The text is read back
// by the JSON reader, which ignores the locale. Where that double is not the float bit for bit, the
// exact double is kept: -0 (read as the integer 0) and ±7.038531e-26 (it rounds to a neighbour).
double ShortestDouble(float _Value)
{
    // _Value must be finite, as to_chars writes "inf" or "nan" and the JSON reader throws on
    // those. The buffer holds the shortest form of any float, so written.ec is not checked; the
    // text has no terminating NUL, hence the explicit length.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof(text), _Value);
    const double value = Json::parse(std::string_view(text, std::size_t(written.ptr - text))).get<double>();
    // Bits are compared because -0.f == 0.f is true by value.
    return std::bit_cast<std::uint32_t>(float(value)) == std::bit_cast<std::uint32_t>(_Value)
               ? value
               : double(_Value);
}

Json EncodeValue(const SaveValue& _Value)
{
    Json entry = {{"type", SaveTypeName(_Value)}};
    std::visit(
        [&entry](const auto& _Held)
        {
            using T = std::decay_t<decltype(_Held)>;
            if constexpr (std::is_same_v<T, float>)
                entry["value"] = ShortestDouble(_Held);
            else
                entry["value"] = _Held;
        },
        _Value);
    return entry;
}

// Being noreturn, it lets the decoders below end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& _Key, const std::string& _What)
{
    throw SaveError("key \"" + CutText(_Key) + "\" " + _What);
}

SaveValue DecodeInt(const std::string& _Key, const Json& _Value)
{
    constexpr std::int64_t c_Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t c_Max = std::numeric_limits<std::int32_t>::max();
    // The comparison is made unsigned, as 18446744073709551615 read as int64_t would turn into -1
    // and pass.
    if (_Value.is_number_unsigned() && _Value.get<std::uint64_t>() <= std::uint64_t(c_Max))
        return std::int32_t(_Value.get<std::uint64_t>());
    // is_number_integer is true for unsigned numbers too, so those are shut out here. A number
    // with a fraction part, even 2.0, matches neither branch.
    if (_Value.is_number_integer() && !_Value.is_number_unsigned() && _Value.get<std::int64_t>() >= c_Min &&
        _Value.get<std::int64_t>() <= c_Max)
        return std::int32_t(_Value.get<std::int64_t>());
    Fail(_Key, "should hold a 32-bit integer but holds " + QuoteJson(_Value));
}

SaveValue DecodeFloat(const std::string& _Key, const Json& _Value)
{
    if (_Value.is_number())
    {
        // 1e39 fits a double but becomes infinity as a float, so it is refused. Whole numbers such
        // as 3 are accepted.
        const float value = float(_Value.get<double>());
        if (std::isfinite(value))
            return value;
    }
    Fail(_Key, "should hold a finite float but holds " + QuoteJson(_Value));
}

SaveValue DecodeValue(const std::string& _Key, const Json& _Entry)
{
    // The order matters: on a const Json, operator[] needs a key that is there. Size 2 with both
    // keys present also rules out extra members.
    if (!_Entry.is_object() || _Entry.size() != 2 || !_Entry.contains("type") || !_Entry.contains("value") ||
        !_Entry["type"].is_string())
        Fail(_Key, "should be {\"type\": ..., \"value\": ...} but is " + QuoteJson(_Entry));

    const std::string& type = _Entry["type"].get_ref<const std::string&>();
    const Json& value = _Entry["value"];
    if (type == "int")
        return DecodeInt(_Key, value);
    if (type == "float")
        return DecodeFloat(_Key, value);
    if (type == "bool" && value.is_boolean())
        return value.get<bool>();
    if (type == "string" && value.is_string())
        return value.get<std::string>();
    // Reached when the tag is known but the value has another type, so the message names the
    // mismatch and not an unknown type.
    if (type == "bool" || type == "string")
        Fail(_Key, "should hold a " + type + " but holds " + QuoteJson(value));
    Fail(_Key, "has the unknown type \"" + CutText(type) + "\"");
}
} // namespace

const char* SaveTypeName(const SaveValue& _Value)
{
    // The names must follow the order of SaveValue's alternatives. They are also the tags
    // DecodeValue compares with, so renaming one makes existing files unreadable.
    static constexpr const char* c_Names[] = {"int", "bool", "float", "string"};
    return c_Names[_Value.index()];
}

std::string EncodeSaveTable(const SaveTable& _Table)
{
    Json root = Json::object(); // an ordered map: the keys come out sorted
    for (const auto& [key, value] : _Table)
        root[key] = EncodeValue(value);
    // One tab per level. dump throws on strings that are not UTF-8, so keys and strings have to
    // pass IsValidUtf8 before they get here.
    return root.dump(1, '\t') + "\n";
}

SaveTable DecodeSaveTable(std::string_view _Text)
{
    Json root;
    try
    {
        root = ParseJsonText(_Text);
    }
    catch (const JsonTextError& _Error)
    {
        // SaveFiles::CacheFile catches SaveError alone to set a damaged file aside, so the
        // parser's error is converted.
        throw SaveError(_Error.what());
    }
    if (!root.is_object())
        throw SaveError("the top level should be an object of keys but is a " +
                        std::string(root.type_name()));

    SaveTable table;
    for (const auto& [key, entry] : root.items())
        table.emplace(key, DecodeValue(key, entry));
    return table;
}

bool IsValidUtf8(std::string_view _Text)
{
    std::size_t i = 0;
    while (i < _Text.size())
    {
        // Without the cast, a signed char from 0x80 up would be negative and pass as ASCII.
        const unsigned char lead = static_cast<unsigned char>(_Text[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80)
            code = lead;
        else if ((lead & 0xE0) == 0xC0)
            extra = 1, code = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, code = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, code = lead & 0x07;
        else
            return false;
        // The sequence has to fit before its bytes are read: with 1 byte left and extra 1, it is
        // cut off.
        if (_Text.size() - i <= std::size_t(extra))
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(_Text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t c_Smallest[] = {0, 0x80, 0x800, 0x10000};
        // Indexed by extra, c_Smallest catches overlong forms: C0 AF decodes to 0x2F, below 0x80.
        if (code < c_Smallest[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace Engine
