// The room server's capacity and per-peer and per-room bounds; every bound is a setting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "netsvc/protocol/WireLimits.h"

namespace moorwake::netsvc {

struct ServerSettings {
    std::vector<std::string> regions{"eu"}; // the first one is the best region for an empty request
    std::size_t maxUsers = 20000;           // concurrent connected users (32757 beyond)
    std::size_t maxRooms = 10000;           // (32762 beyond)
    uint8_t maxPlayersPerRoom = 16;
    WireLimits wire;
    // Reliable operations (calls, properties, objects, pings) and state messages, per peer.
    double operationsPerSecond = 60.0;
    double operationBurst = 240.0;
    double statesPerSecond = 60.0;
    double stateBurst = 120.0;
    std::size_t maxPropertiesPerPlayer = 32;
    std::size_t maxBufferedPerRoom = 2000;
    std::size_t maxBufferedPerPlayer = 500;
    std::size_t maxObjectsPerPlayer = 100;
    // Memory kept for clients (buffered calls and objects, properties, names, and a share per connected peer,
    // as memory_cost counts them): a room keeps at most roomBudgetBytes, a worker at most workerBudgetBytes
    // for all its rooms and peers. What would go beyond is refused with BUDGET_EXCEEDED. A match of six keeps
    // a few hundred kilobytes at most.
    std::size_t roomBudgetBytes = 2 * 1024 * 1024;
    std::size_t workerBudgetBytes = 256 * 1024 * 1024;
    int64_t inactiveKeepMs = 10000;    // the longest a left or lost player keeps its place
    int64_t handshakeTimeoutMs = 2000; // a connected peer that does not introduce itself in time is dropped
    // Workers sharing a directory: a connecting user is sent on to the least loaded worker when this one has
    // more than this many users above it.
    std::size_t rebalanceSlackUsers = 32;
    // The host other servers of the deployment send players to for this server's rooms; empty when the
    // directory is this process's own.
    std::string publicAddress;
    // Messages to each peer wait up to this long and leave bundled, one datagram per peer and tick where they
    // fit; 0 sends every message at once.
    int64_t bundleTickMs = 0;
    // Steers which joinable room a random join picks (0: seeded from the clock). User ids, room names and
    // secrets never come from it.
    uint64_t seed = 0;
};

} // namespace moorwake::netsvc
