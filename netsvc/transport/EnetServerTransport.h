// The server's UDP endpoint on ENet; ENet's own headers stay inside the .cpp.
#pragma once

#include <memory>
#include <string>

#include "netsvc/protocol/Transport.h"

namespace moorwake::netsvc {

struct EnetServerOptions {
    std::string bindAddress = "0.0.0.0";
    uint16_t port = 0;                      // 0: the system picks a free port; Port() tells it
    std::size_t maxPeers = 4095;            // ENet's ceiling per host
    std::size_t maxPacketBytes = 64 * 1024; // larger packets are discarded by ENet before reassembly
    std::size_t maxWaitingBytesPerPeer = 256 * 1024;
    // A connected peer not heard from for this long is gone: a player notices a frozen room after a few
    // seconds, and a live client is heard several times a second (its pings, its answers to the server's
    // pings every quarter of this time, its states).
    uint32_t peerTimeoutMs = 2000;
    // Slots one source address may hold, half-open ones included (0: no limit); the machine's own 127.0.0.1
    // is exempt. Six players behind one home router, and a reconnect or two, fit.
    std::size_t maxPeersPerAddress = 8;
    // A connect whose answer is not acknowledged in this time gives its slot back; while every slot is taken
    // the oldest half-open one gives way to a new connect at once.
    uint32_t halfOpenTimeoutMs = 2000;
    // The socket's receive queue (the kernel caps it at net.core.rmem_max): a flood's datagrams wait there
    // between two services instead of pushing out the players'.
    int receiveBufferBytes = 4 * 1024 * 1024;
};

class EnetServerTransport final : public ServerTransport {
  public:
    // Throws std::runtime_error when the address cannot be bound.
    explicit EnetServerTransport(const EnetServerOptions& options);
    ~EnetServerTransport() override;
    EnetServerTransport(const EnetServerTransport&) = delete;
    EnetServerTransport& operator=(const EnetServerTransport&) = delete;

    void Poll(int timeoutMs, TransportHandler& handler) override;
    void Send(PeerId peer, std::span<const uint8_t> bytes, Delivery delivery) override;
    void Broadcast(std::span<const PeerId> peers, std::span<const uint8_t> bytes, Delivery delivery) override;
    void Disconnect(PeerId peer) override;
    void Flush() override;
    uint16_t Port() const override;
    TransportStats Stats() const override;
    std::size_t DatagramPayloadBytes(PeerId peer) const override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace moorwake::netsvc
