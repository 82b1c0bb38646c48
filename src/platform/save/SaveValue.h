// The values a save file can hold. Each value keeps its type: loading it as another type is an
// error, never a silent conversion.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <variant>

namespace Engine
{

using SaveValue = std::variant<std::int32_t, bool, float, std::string>;

template <class T>
concept SaveValueType = std::same_as<T, std::int32_t> || std::same_as<T, bool> || std::same_as<T, float> ||
    std::same_as<T, std::string>;

// The type's tag in the file and in messages: "int", "bool", "float", "string".
const char* SaveTypeName(const SaveValue& _Value);

template <SaveValueType T> const char* SaveTypeName()
{
    return SaveTypeName(SaveValue(T{}));
}

} // namespace Engine
