// ContentError: broken content (bad JSON, unknown component or field, wrong type, dangling
// reference). The message names the file, the object path and the field; loading stops.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine
{

class ContentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Untrusted text for a message: its first characters, control characters escaped ("\x0a"),
// and "..." when it was longer.
std::string CutText(std::string_view _Text, size_t _Max = 80);

} // namespace Engine
