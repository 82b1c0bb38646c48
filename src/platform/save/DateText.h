// Local date and time as text in one fixed form, "2026-12-23 07:55:12", and back. Whole seconds:
// the fraction of a second is dropped.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

std::string FormatLocalDateTime(std::chrono::system_clock::time_point _Time);

// std::nullopt for text not in that exact form or naming a day that does not exist (2026-02-30).
// In the hour repeated when clocks go back, the earlier or the later one may be returned.
std::optional<std::chrono::system_clock::time_point> ParseLocalDateTime(std::string_view _Text);

} // namespace Engine
