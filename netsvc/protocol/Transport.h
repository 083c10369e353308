// The transport contract the server and the client speak through: ENet over UDP, or the in-process loopback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace moorwake::netsvc {

// Stable for as long as the peer is connected; never reused for another peer while a message to it may be
// queued.
using PeerId = uint32_t;

enum class Delivery : uint8_t {
    Reliable = 0,   // ordered, retransmitted
    Unreliable = 1, // sequenced: an older message arriving after a newer one is dropped
};

struct TransportStats {
    uint64_t messagesIn = 0;
    uint64_t messagesOut = 0; // counted once per receiving peer
    uint64_t bytesIn = 0;
    uint64_t bytesOut = 0;    // payload bytes, once per receiving peer
    uint64_t datagramsIn = 0; // what went over the wire, several messages may share one
    uint64_t datagramsOut = 0;
    // Connection defence of a server endpoint.
    uint64_t refusedConnects = 0; // from an address holding its share of slots, or with no slot to give
    uint64_t expiredHalfOpen = 0; // connects never completed in time
    uint64_t evictedHalfOpen = 0; // half-open connections that gave their slot to a newer connect
    uint64_t silentPeers = 0;     // connected peers dropped after hearing nothing for the peer time-out
};

// Called from within Poll, on the polling thread.
class TransportHandler {
  public:
    virtual ~TransportHandler() = default;
    virtual void OnConnected(PeerId peer) = 0;
    virtual void OnDisconnected(PeerId peer, bool timedOut) = 0;
    virtual void OnReceived(PeerId peer, std::span<const uint8_t> bytes) = 0;
};

// One listening endpoint with many peers. Not thread-safe: one thread polls and sends.
class ServerTransport {
  public:
    virtual ~ServerTransport() = default;
    // Delivers pending events; waits up to timeoutMs when there are none.
    virtual void Poll(int timeoutMs, TransportHandler& handler) = 0;
    virtual void Send(PeerId peer, std::span<const uint8_t> bytes, Delivery delivery) = 0;
    // One message to many peers; the transport may share one buffer among them.
    virtual void Broadcast(std::span<const PeerId> peers, std::span<const uint8_t> bytes,
                           Delivery delivery) = 0;
    // Delivers what is already queued to the peer, then closes; no OnDisconnected follows for it.
    virtual void Disconnect(PeerId peer) = 0;
    virtual void Flush() = 0;
    virtual uint16_t Port() const = 0;
    virtual TransportStats Stats() const = 0;
    // The most message bytes that leave for the peer in one datagram with room to spare for the transport's
    // own headers and acknowledgements: what a bundle may fill. 1200 fits any path that carries IPv6.
    virtual std::size_t DatagramPayloadBytes(PeerId /*peer*/) const { return 1200; }
};

// One connection to a server. Not thread-safe.
class ClientTransport {
  public:
    virtual ~ClientTransport() = default;
    // Starts connecting; OnConnected or OnDisconnected(timedOut) follows from Poll. The peer id is 0.
    virtual bool Start() = 0;
    virtual void Poll(int timeoutMs, TransportHandler& handler) = 0;
    virtual void Send(std::span<const uint8_t> bytes, Delivery delivery) = 0;
    // Closes after queued messages; no OnDisconnected follows.
    virtual void Disconnect() = 0;
    // Drops this link at once (no OnDisconnected follows) and starts connecting to the worker at host:port,
    // another worker of this server (host empty: the same host) or of another server of the deployment. False
    // when the transport has nowhere else to go.
    virtual bool Redirect(const std::string& /*host*/, uint16_t /*port*/) { return false; }
    virtual void Flush() = 0;
    virtual TransportStats Stats() const = 0;
};

} // namespace moorwake::netsvc
