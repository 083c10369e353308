// Compact UTC time stamps for the names of records and files that are set aside.
#include "engine/storage/UtcStamp.h"

#include <ctime>

namespace moorwake::engine {

std::string UtcStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text, length);
}

} // namespace moorwake::engine
