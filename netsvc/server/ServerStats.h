// Counters of a room server, read by the statistics log and the load tool.
#pragma once

#include <cstdint>

#include "netsvc/protocol/Transport.h"

namespace moorwake::netsvc {

struct ServerStats {
    uint64_t connectedUsers = 0; // introduced peers
    uint64_t peers = 0;          // transport connections, introduced or not
    uint64_t rooms = 0;
    uint64_t violations = 0;     // peers dropped for malformed or forbidden traffic
    uint64_t refusals = 0;       // operations answered with an error code
    uint64_t redirects = 0;      // peers sent on to another worker
    uint64_t retainedBytes = 0;  // counted against the worker's memory budget
    uint64_t budgetRefusals = 0; // operations refused because a memory budget was spent
    uint64_t messagesOut = 0;    // messages handed to peers, one per receiver, bundled or not
    uint64_t bundlesOut = 0;     // bundles of two or more messages among what the transport sent
    double serviceP99Ms = 0;     // of the service passes since the last statistics line; set by its host
    TransportStats transport;
};

} // namespace moorwake::netsvc
