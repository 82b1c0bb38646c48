// Untrusted text (from a file, a script, the command line) quoted in a message: cut short, since a
// damaged file may hold megabytes in one token, and with its control characters escaped so a log
// line stays one readable line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine
{

// The first _Length bytes of _Text (never cut inside a UTF-8 sequence), control characters escaped
// ("\x0a"), and "..." when it was longer.
std::string CutText(std::string_view _Text, std::size_t _Length = 80);

} // namespace Engine
