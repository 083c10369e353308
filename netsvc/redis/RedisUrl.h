// The address of a Redis server as the programs take it: redis://HOST:PORT.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace moorwake::netsvc {

struct RedisAddress {
    std::string host;
    uint16_t port = 6379;
    std::string Text() const { return host + ":" + std::to_string(port); }
};

// None, with the fault in error, when the text is not redis://HOST or redis://HOST:PORT.
std::optional<RedisAddress> ParseRedisUrl(const std::string& text, std::string& error);

} // namespace moorwake::netsvc
