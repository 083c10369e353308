// The fixed facts of the version check's exchange, shared by the server and the client's query.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace moorwake::versionsvc {

// The client writes exactly these 14 ASCII bytes, with no length prefix and no terminator.
inline constexpr std::string_view VERSION_REQUEST = "client version";
inline constexpr uint16_t DEFAULT_VERSION_PORT = 20000;
inline constexpr std::chrono::milliseconds DEFAULT_VERSION_TIMEOUT{10000};

} // namespace moorwake::versionsvc
