// The client's UDP connection on ENet; ENet's own headers stay inside the .cpp.
#pragma once

#include <memory>
#include <string>

#include "netsvc/protocol/Transport.h"

namespace moorwake::netsvc {

// Holds the settings for a client's UDP connection and the class that carries out the
// ClientTransport calls on it, with all connection state kept behind one owned pointer.
struct EnetClientOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 0;
    uint32_t connectTimeoutMs = 5000;
    uint32_t peerTimeoutMs = 10000;
};

class EnetClientTransport final : public ClientTransport {
  public:
    explicit EnetClientTransport(EnetClientOptions options);
    // Defined where Impl is a complete type: unique_ptr cannot delete a type that is only
    // declared, so defaulting it here would not compile for includers.
    ~EnetClientTransport() override;
    EnetClientTransport(const EnetClientTransport&) = delete;
    EnetClientTransport& operator=(const EnetClientTransport&) = delete;

    bool Start() override;
    void Poll(int timeoutMs, TransportHandler& handler) override;
    void Send(std::span<const uint8_t> bytes, Delivery delivery) override;
    void Disconnect() override;
    bool Redirect(const std::string& host, uint16_t port) override;
    void Flush() override;
    TransportStats Stats() const override;
    // The UDP socket, for a caller that waits on many links at once; -1 before Start. It changes on a
    // redirect.
    int SocketHandle() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace moorwake::netsvc
