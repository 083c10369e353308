// NetClient's rates, keep-alive time and clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "netsvc/protocol/WireLimits.h"

namespace moorwake::netsvc {

struct NetClientSettings {
    int sendRate = 30;                      // outgoing batches per second; 0 sends at once
    int serializationRate = 10;             // state writers called per second
    int64_t keepAliveInBackgroundMs = 5000; // paused longer than this: disconnected
    int64_t pingIntervalMs = 1000;          // clock synchronisation
    // Keep the link alive from a thread of its own while paused (the main loop may stop). Off for manual
    // clocks.
    bool backgroundThread = true;
    std::function<int64_t()> clock;              // milliseconds; steady clock when empty
    std::function<void(const std::string&)> log; // warnings; spdlog when empty
    WireLimits wire{.maxMessageBytes = MAX_TRANSPORT_MESSAGE_BYTES,
                    .maxNameBytes = 64,
                    .maxTextBytes = 1024,
                    .maxValues = 32,
                    .maxProperties = 64,
                    .maxPlayers = 255};
};

} // namespace moorwake::netsvc
