// Small readers of the state dump for the self-playing player: a field that may be missing.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Autoplay
{

// The field _Key of _Object, or an empty object when there is none (safe to iterate).
inline const nlohmann::json& Field(const nlohmann::json& _Object, const char* _Key)
{
    static const nlohmann::json empty = nlohmann::json::object();
    if (!_Object.is_object())
        return empty;
    const auto it = _Object.find(_Key);
    return it == _Object.end() || it->is_null() ? empty : *it;
}

// The text _Key of _Object; empty when it is missing or not text (a null owner, a step between goals).
inline std::string Text(const nlohmann::json& _Object, const char* _Key)
{
    if (!_Object.is_object())
        return {};
    const auto it = _Object.find(_Key);
    return it != _Object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace Autoplay
