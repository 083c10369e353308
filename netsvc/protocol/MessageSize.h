// Encoded sizes without encoding: the exact size of a message, and the largest a kind of message can be
// within the decoder's limits.
#pragma once

#include <cstddef>

#include "netsvc/protocol/Messages.h"
#include "netsvc/protocol/WireLimits.h"

namespace moorwake::netsvc {

// What EncodeMessage would produce, in bytes.
std::size_t EncodedSize(const ClientMessage& message);
std::size_t EncodedSize(const ServerMessage& message);
// One entry of a players list.
std::size_t EncodedSize(const PlayerInfo& player);

// The largest encoding of the kind of message held (its values are not read) that a decoder with these limits
// accepts, ignoring maxMessageBytes: every text at its longest, every list at its fullest.
std::size_t LargestEncodedSize(const ClientMessage& kind, const WireLimits& limits);
std::size_t LargestEncodedSize(const ServerMessage& kind, const WireLimits& limits);
std::size_t LargestEncodedSize(const PlayerInfo& kind, const WireLimits& limits);

} // namespace moorwake::netsvc
