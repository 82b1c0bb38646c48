#include "platform/core/JsonText.h"

#include <algorithm>

namespace Engine
{
namespace
{
// The deepest nesting of arrays and objects, counted outside strings the way the parser reads them.
// Stops counting once past _Limit: the text is refused then anyway.
std::size_t NestingDepth(std::string_view _Text, std::size_t _Limit)
{
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < _Text.size() && deepest <= _Limit; ++i)
    {
        const char c = _Text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}
} // namespace

nlohmann::json ParseJsonText(std::string_view _Text, std::size_t _MaxDepth)
{
    if (NestingDepth(_Text, _MaxDepth) > _MaxDepth)
        throw JsonTextError("nested deeper than " + std::to_string(_MaxDepth) +
                            " levels of arrays and objects");
    try
    {
        return nlohmann::json::parse(_Text);
    }
    catch (const nlohmann::json::exception& _Error) // parse errors, and out_of_range for 1e400
    {
        throw JsonTextError("not valid JSON: " + CutText(_Error.what(), 200));
    }
}

std::string QuoteJson(const nlohmann::json& _Value, std::size_t _Length)
{
    return CutText(_Value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), _Length);
}

} // namespace Engine
