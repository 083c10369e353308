// The largest server message, from the worst-case sizes of every kind of message.
#include "netsvc/server/RoomLimits.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "netsvc/protocol/MessageSize.h"

namespace moorwake::netsvc {
namespace {

// A bundle is left out: the relay fills one only up to a datagram's payload.
template <std::size_t... I> std::size_t Largest(const WireLimits& limits, std::index_sequence<I...>) {
    return std::max({(std::is_same_v<std::variant_alternative_t<I, ServerMessage>, BundleEvent>
                          ? 0
                          : LargestEncodedSize(ServerMessage{std::in_place_index<I>}, limits))...});
}

} // namespace

std::size_t LargestServerMessageBytes(const ServerSettings& settings) {
    WireLimits limits = settings.wire;
    limits.maxProperties = std::max(limits.maxProperties, settings.maxPropertiesPerPlayer);
    limits.maxPlayers = 1; // a piece of a join answer holding more is within the transport's limit already
    return Largest(limits, std::make_index_sequence<std::variant_size_v<ServerMessage>>{});
}

} // namespace moorwake::netsvc
