// Date-and-time texts of the profile: one culture-independent form, ISO 8601 in UTC ("2026-12-23T00:47:29Z").
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace moorwake::game {

using UtcTime = std::chrono::sys_seconds;

std::string FormatUtc(UtcTime t);
// Accepts exactly the form FormatUtc writes; anything else is nullopt.
std::optional<UtcTime> ParseUtc(std::string_view text);

} // namespace moorwake::game
