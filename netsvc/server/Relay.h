// Encodes a server message once and hands the bytes to the transport for one or many peers, at once or
// bundled per peer until the next service tick.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "netsvc/protocol/Bundle.h"
#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/protocol/Transport.h"

namespace moorwake::netsvc {

class Relay {
  public:
    explicit Relay(ServerTransport& transport) : transport(transport) {}

    // When on, messages wait for FlushBundles and each peer gets what waited as one bundle per delivery, as
    // large as its path's datagram allows; when off, every message leaves at once.
    void SetBundling(bool on) { bundling = on; }
    bool Bundling() const { return bundling; }

    // The returned bytes stay valid until the next Encode.
    std::span<const uint8_t> Encode(const ServerMessage& message) {
        EncodeMessage(message, scratch);
        return scratch;
    }
    void ToPeer(PeerId peer, const ServerMessage& message, Delivery delivery = Delivery::Reliable) {
        BytesToPeers(std::span<const PeerId>(&peer, 1), Encode(message), delivery);
    }
    void ToPeers(std::span<const PeerId> peers, const ServerMessage& message,
                 Delivery delivery = Delivery::Reliable) {
        if (peers.empty()) return;
        BytesToPeers(peers, Encode(message), delivery);
    }
    void BytesToPeer(PeerId peer, std::span<const uint8_t> bytes) {
        BytesToPeers(std::span<const PeerId>(&peer, 1), bytes, Delivery::Reliable);
    }
    void BytesToPeers(std::span<const PeerId> peers, std::span<const uint8_t> bytes, Delivery delivery);
    // Leaves at once, ahead of what waits for the tick: a clock reading that must not age.
    void Urgent(PeerId peer, const ServerMessage& message);

    // Hands every peer's waiting messages to the transport, bundled.
    void FlushBundles();
    // Only this peer's, before its link closes.
    void FlushPeer(PeerId peer);

    // Messages handed to peers, one per receiver, whether bundled or not.
    uint64_t MessagesOut() const { return messagesOut; }
    uint64_t BundlesOut() const { return bundlesOut; }

  private:
    struct Waiting {
        PeerId peer;
        Delivery delivery;
        uint32_t offset; // into arena
        uint32_t size;
    };
    void SendGroup(std::span<const Waiting> group);

    ServerTransport& transport;
    std::vector<uint8_t> scratch;
    bool bundling = false;
    std::vector<uint8_t> arena; // each waiting message's bytes once, however many receive it
    std::vector<Waiting> waiting;
    std::vector<Waiting> sorted;
    BundleWriter writer;
    uint64_t messagesOut = 0;
    uint64_t bundlesOut = 0;
};

} // namespace moorwake::netsvc
