// Compact UTC time stamps for the names of records and files that are set aside.
#pragma once

#include <chrono>
#include <string>

namespace moorwake::engine {

// Formats as 20261223T005129Z: sortable, and safe in file names and record keys.
std::string UtcStamp(std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

} // namespace moorwake::engine
