// Parsing redis://HOST:PORT; nothing else of a URL (user, password, database) is taken.
#include "netsvc/redis/RedisUrl.h"

#include <charconv>

namespace moorwake::netsvc {

std::optional<RedisAddress> ParseRedisUrl(const std::string& text, std::string& error) {
    constexpr std::string_view SCHEME = "redis://";
    if (text.rfind(SCHEME, 0) != 0) {
        error = "'" + text + "' does not start with redis://";
        return std::nullopt;
    }
    const std::string rest = text.substr(SCHEME.size());
    const auto colon = rest.rfind(':');
    RedisAddress address;
    address.host = rest.substr(0, colon);
    if (address.host.empty() || address.host.find_first_of("/@?# ") != std::string::npos) {
        error = "'" + text + "' names no plain host (expected redis://HOST:PORT)";
        return std::nullopt;
    }
    if (colon != std::string::npos) {
        const std::string port = rest.substr(colon + 1);
        unsigned value = 0;
        const auto [end, fault] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (fault != std::errc{} || end != port.data() + port.size() || value < 1 || value > 65535) {
            error = "'" + text + "' has no port from 1 to 65535";
            return std::nullopt;
        }
        address.port = static_cast<uint16_t>(value);
    }
    return address;
}

} // namespace moorwake::netsvc
