// The client's UDP connection on ENet, with the same channel layout as the server.
#include "netsvc/transport/EnetClientTransport.h"

#include <enet/enet.h>

namespace moorwake::netsvc {
namespace {

constexpr std::size_t CHANNELS = 2;
constexpr enet_uint32 GRACEFUL_DISCONNECT = 1;

}  // namespace

struct EnetClientTransport::Impl {
    EnetClientOptions options;
    bool initialised = false;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    TransportStats stats;

    void Close() {
        if (host != nullptr) {
            enet_host_destroy(host);
            host = nullptr;
        }
        peer = nullptr;
        connected = false;
    }
};

EnetClientTransport::EnetClientTransport(EnetClientOptions options) : impl(std::make_unique<Impl>()) {
    impl->options = std::move(options);
    impl->initialised = enet_initialize() == 0;
}

EnetClientTransport::~EnetClientTransport() {
    if (impl->peer != nullptr && impl->connected) {
        enet_peer_disconnect_now(impl->peer, GRACEFUL_DISCONNECT);
        enet_host_flush(impl->host);
    }
    impl->Close();
    if (impl->initialised) enet_deinitialize();
}

bool EnetClientTransport::Start() {
    if (!impl->initialised) return false;
    impl->Close();
    ENetAddress address{};
    if (enet_address_set_host(&address, impl->options.host.c_str()) != 0) return false;
    address.port = impl->options.port;
    impl->host = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (impl->host == nullptr) return false;
    impl->peer = enet_host_connect(impl->host, &address, CHANNELS, 0);
    if (impl->peer == nullptr) {
        impl->Close();
        return false;
    }
    // The connect attempt gives up after connectTimeoutMs; an established link after peerTimeoutMs of silence.
    enet_peer_timeout(impl->peer, 0, impl->options.connectTimeoutMs / 2, impl->options.connectTimeoutMs);
    return true;
}

void EnetClientTransport::Poll(int timeoutMs, TransportHandler& handler) {
    if (impl->host == nullptr) return;
    ENetEvent event;
    int result = enet_host_service(impl->host, &event, static_cast<enet_uint32>(timeoutMs < 0 ? 0 : timeoutMs));
    while (result > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                impl->connected = true;
                enet_peer_timeout(impl->peer, 0, impl->options.peerTimeoutMs / 2, impl->options.peerTimeoutMs);
                handler.OnConnected(0);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                impl->stats.datagramsIn += impl->host->totalReceivedPackets;
                impl->stats.datagramsOut += impl->host->totalSentPackets;
                impl->Close();
                handler.OnDisconnected(0, true);
                return;
            case ENET_EVENT_TYPE_RECEIVE:
                ++impl->stats.messagesIn;
                impl->stats.bytesIn += event.packet->dataLength;
                handler.OnReceived(0, {event.packet->data, event.packet->dataLength});
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE: break;
        }
        if (impl->host == nullptr) return;  // the handler closed the connection
        result = enet_host_check_events(impl->host, &event);
        if (result == 0) result = enet_host_service(impl->host, &event, 0);
    }
    impl->stats.datagramsIn += impl->host->totalReceivedPackets;
    impl->stats.datagramsOut += impl->host->totalSentPackets;
    impl->host->totalReceivedPackets = 0;
    impl->host->totalSentPackets = 0;
}

void EnetClientTransport::Send(std::span<const uint8_t> bytes, Delivery delivery) {
    if (impl->peer == nullptr || !impl->connected) return;
    const bool reliable = delivery == Delivery::Reliable;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(impl->peer, reliable ? 0 : 1, packet) != 0) {
        enet_packet_destroy(packet);
        return;
    }
    ++impl->stats.messagesOut;
    impl->stats.bytesOut += bytes.size();
}

void EnetClientTransport::Disconnect() {
    if (impl->peer == nullptr) return;
    if (impl->connected) {
        // Let queued messages (a last call, a leave) reach the server before the link closes.
        enet_peer_disconnect_later(impl->peer, GRACEFUL_DISCONNECT);
        ENetEvent event;
        for (int i = 0; i < 50 && enet_host_service(impl->host, &event, 10) >= 0; ++i) {
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) break;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    }
    impl->Close();
}

bool EnetClientTransport::Redirect(uint16_t port) {
    if (impl->host != nullptr) {
        if (impl->peer != nullptr && impl->connected) {
            enet_peer_disconnect_now(impl->peer, GRACEFUL_DISCONNECT);
            enet_host_flush(impl->host);
        }
        impl->stats.datagramsIn += impl->host->totalReceivedPackets;
        impl->stats.datagramsOut += impl->host->totalSentPackets;
    }
    impl->options.port = port;
    return Start();
}

void EnetClientTransport::Flush() {
    if (impl->host != nullptr) enet_host_flush(impl->host);
}

TransportStats EnetClientTransport::Stats() const { return impl->stats; }

}  // namespace moorwake::netsvc
