// Bounds the decoder enforces where bytes become values; the server takes them from its settings.
#pragma once

#include <cstddef>

namespace moorwake::netsvc {

// The largest message either transport carries in one piece (ENet's packet limit on the server's host); what
// the server sends must fit it.
inline constexpr std::size_t MAX_TRANSPORT_MESSAGE_BYTES = 64 * 1024;

struct WireLimits {
    std::size_t maxMessageBytes = 4096;
    std::size_t maxNameBytes =
        64; // nicknames, user ids, room names, regions, versions, prefabs, operations, keys
    std::size_t maxTextBytes = 1024; // a text value
    std::size_t maxValues = 32;      // arguments of a call, values of a state or of instantiation data
    std::size_t maxProperties = 32;  // properties in one message
    std::size_t maxPlayers = 64;     // players listed in one message
    std::size_t maxBundleParts = 64; // messages in one bundle
};

} // namespace moorwake::netsvc
