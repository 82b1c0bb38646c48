// The one error type of the save-file library. Its message names the file (and the key, where one
// is involved) so a caller can log it as it stands.
#pragma once

#include <stdexcept>
#include <string>

namespace Engine
{

class SaveError : public std::runtime_error
{
public:
    explicit SaveError(const std::string& _Message) : std::runtime_error(_Message) {}
};

} // namespace Engine
