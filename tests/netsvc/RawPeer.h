// A hand-driven client that speaks the protocol directly, so tests can send what NetClient never would.
#pragma once

#include <memory>
#include <vector>

#include "netsvc/protocol/Bundle.h"
#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/protocol/Transport.h"

namespace moorwake::netsvc::test {

class RawPeer final : private TransportHandler {
  public:
    explicit RawPeer(std::unique_ptr<ClientTransport> transport) : transport(std::move(transport)) {
        this->transport->Start();
    }
    void Poll() {
        if (!down) transport->Poll(0, *this);
    }
    void Send(const ClientMessage& message) { SendBytes(EncodeMessage(message)); }
    void SendBytes(const std::vector<uint8_t>& bytes) {
        transport->Send(bytes, Delivery::Reliable);
        transport->Flush();
    }
    // Searches from the newest message back. The pointer leads into received, so a later Poll that
    // appends can leave it dangling.
    template <typename T> const T* Last() const {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (const T* m = std::get_if<T>(&*it)) return m;
        return nullptr;
    }

    bool up = false;
    bool down = false;
    std::vector<ServerMessage> received;

  private:
    void OnConnected(PeerId) override { up = true; }
    void OnDisconnected(PeerId, bool) override { down = true; }
    void OnReceived(PeerId, std::span<const uint8_t> bytes) override {
        ServerMessage m;
        std::string error;
        if (!decoder.Decode(bytes, m, error)) return;
        if (const auto* bundle = std::get_if<BundleEvent>(&m)) {
            std::vector<ServerMessage> parts;
            if (OpenBundle(*bundle, decoder, parts, error))
                for (ServerMessage& part : parts)
                    received.push_back(std::move(part));
            return;
        }
        received.push_back(std::move(m));
    }

    std::unique_ptr<ClientTransport> transport;
    MessageDecoder decoder{WireLimits{.maxMessageBytes = MAX_TRANSPORT_MESSAGE_BYTES,
                                      .maxNameBytes = 64,
                                      .maxTextBytes = 1024,
                                      .maxValues = 32,
                                      .maxProperties = 64,
                                      .maxPlayers = 255}};
};

} // namespace moorwake::netsvc::test
