// What the server's limits add up to on the wire.
#pragma once

#include <cstddef>

#include "netsvc/server/ServerSettings.h"

namespace moorwake::netsvc {

// The largest message a server with these settings sends. Everything it sends holds values that passed its
// decoder (settings.wire) or that it keeps within its own bounds (a player's properties), and a join answer
// is split so that a piece is either within the transport's limit by construction or holds a single player.
// Settings are sound when this is at most MAX_TRANSPORT_MESSAGE_BYTES; otherwise rooms refuse the joiners
// they could not answer.
std::size_t LargestServerMessageBytes(const ServerSettings& settings);

} // namespace moorwake::netsvc
