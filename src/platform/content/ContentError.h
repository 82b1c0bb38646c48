// ContentError: broken content (bad JSON, unknown component or field, wrong type, dangling
// reference). The message names the file, the object path and the field; loading stops.
#pragma once

#include "platform/core/MessageText.h"

#include <stdexcept>
#include <string>

namespace Engine
{

class ContentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace Engine
