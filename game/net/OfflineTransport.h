// The link of a World that was given none: it never connects, so a connection attempt fails at once and
// the lobby says so. The program chooses the real transport; tests hand in the loopback one.
#pragma once

#include "netsvc/protocol/Transport.h"

namespace moorwake::game {

class OfflineTransport final : public netsvc::ClientTransport {
  public:
    bool Start() override { return false; }
    void Poll(int, netsvc::TransportHandler&) override {}
    void Send(std::span<const uint8_t>, netsvc::Delivery) override {}
    void Disconnect() override {}
    void Flush() override {}
    netsvc::TransportStats Stats() const override { return {}; }
};

} // namespace moorwake::game
