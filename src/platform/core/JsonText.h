// JSON text from files a player or an author may have damaged. The library's parser takes any depth,
// but copying, comparing and printing a value recurse, so a file nested a hundred thousand levels
// deep would overflow the stack later: the depth is bounded before parsing. Messages quote values
// and the library's own errors cut short, since a damaged file may hold megabytes in one token.
#pragma once

#include "platform/core/MessageText.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine
{

// Far deeper than any file of ours, shallow enough for every stack the game runs on.
constexpr std::size_t c_MaxJsonDepth = 256;

class JsonTextError : public std::runtime_error
{
public:
    explicit JsonTextError(const std::string& _Message) : std::runtime_error(_Message) {}
};

// Throws JsonTextError saying what is wrong (without the file name, which the caller adds): text
// that is not JSON, numbers past the range of a double, nesting deeper than _MaxDepth.
nlohmann::json ParseJsonText(std::string_view _Text, std::size_t _MaxDepth = c_MaxJsonDepth);

// The value as compact JSON, cut as CutText does: for messages.
std::string QuoteJson(const nlohmann::json& _Value, std::size_t _Length = 80);

} // namespace Engine
