// An in-process network for deterministic tests: one server endpoint, many clients, optional delay, jitter
// and loss.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "netsvc/protocol/Transport.h"

namespace moorwake::netsvc {

struct LoopbackConditions {
    int64_t delayMs = 0;   // one way
    int64_t jitterMs = 0;  // added uniformly in [0, jitterMs]
    double lossRate = 0.0; // unreliable messages vanish; reliable ones arrive one retransmission later
    uint64_t seed = 1;
};

// Time comes from the clock given at construction (a test's manual clock), so runs repeat exactly.
// Thread-safe: the server endpoint and the clients may be polled from different threads.
class LoopbackNetwork {
  public:
    using Clock = std::function<int64_t()>; // milliseconds

    LoopbackNetwork(Clock clock, LoopbackConditions conditions = {});
    ~LoopbackNetwork();
    LoopbackNetwork(const LoopbackNetwork&) = delete;
    LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

    void SetConditions(const LoopbackConditions& conditions);

    // The one server endpoint; owned by the network, valid for its lifetime.
    ServerTransport& Server();
    // A new client link to the server endpoint. The network must outlive it.
    std::unique_ptr<ClientTransport> CreateClient();

    // Bytes injected as if a client had sent them; for tests of hostile input.
    void InjectFromClient(PeerId peer, std::span<const uint8_t> bytes);

    struct State;

  private:
    std::shared_ptr<State> state;
    std::unique_ptr<ServerTransport> server;
};

} // namespace moorwake::netsvc
