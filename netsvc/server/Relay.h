// Encodes a server message once and hands the bytes to the transport for one or many peers.
#pragma once

#include <span>
#include <vector>

#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/protocol/Transport.h"

namespace moorwake::netsvc {

class Relay {
  public:
    explicit Relay(ServerTransport& transport) : transport(transport) {}

    // The returned bytes stay valid until the next Encode.
    std::span<const uint8_t> Encode(const ServerMessage& message) {
        EncodeMessage(message, scratch);
        return scratch;
    }
    void ToPeer(PeerId peer, const ServerMessage& message, Delivery delivery = Delivery::Reliable) {
        transport.Send(peer, Encode(message), delivery);
    }
    void ToPeers(std::span<const PeerId> peers, const ServerMessage& message,
                 Delivery delivery = Delivery::Reliable) {
        if (peers.empty()) return;
        transport.Broadcast(peers, Encode(message), delivery);
    }
    void BytesToPeer(PeerId peer, std::span<const uint8_t> bytes) {
        transport.Send(peer, bytes, Delivery::Reliable);
    }
    void BytesToPeers(std::span<const PeerId> peers, std::span<const uint8_t> bytes, Delivery delivery) {
        if (!peers.empty()) transport.Broadcast(peers, bytes, delivery);
    }

  private:
    ServerTransport& transport;
    std::vector<uint8_t> scratch;
};

} // namespace moorwake::netsvc
