// The client's UDP connection on ENet, with the same channel layout as the server.
#include "netsvc/transport/EnetClientTransport.h"

#include <enet/enet.h>

#include <chrono>

namespace moorwake::netsvc {
namespace {

constexpr std::size_t CHANNELS = 2;
constexpr enet_uint32 GRACEFUL_DISCONNECT = 1;
// How long a closed link keeps delivering its last reliable messages before it is dropped.
constexpr auto LINGER = std::chrono::milliseconds(500);

} // namespace

struct EnetClientTransport::Impl {
    EnetClientOptions options;
    bool initialised = false;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    TransportStats stats;
    // A link being closed: it is serviced by Poll until the server acknowledges the goodbye or LINGER ends,
    // so closing never holds up the caller.
    ENetHost* closingHost = nullptr;
    std::chrono::steady_clock::time_point closingUntil;

    void Close() {
        if (host != nullptr) {
            enet_host_destroy(host);
            host = nullptr;
        }
        peer = nullptr;
        connected = false;
    }

    void DropClosing() {
        if (closingHost == nullptr) return;
        for (std::size_t i = 0; i < closingHost->peerCount; ++i) {
            ENetPeer& lingering = closingHost->peers[i];
            if (lingering.state != ENET_PEER_STATE_DISCONNECTED)
                enet_peer_disconnect_now(&lingering, GRACEFUL_DISCONNECT);
        }
        enet_host_flush(closingHost);
        enet_host_destroy(closingHost);
        closingHost = nullptr;
    }

    // waitMs > 0 blocks for up to that long per service call: only when the transport itself goes away.
    void ServiceClosing(enet_uint32 waitMs = 0) {
        while (closingHost != nullptr) {
            ENetEvent event;
            const int result = enet_host_service(closingHost, &event, waitMs);
            if (result > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT) {
                enet_host_destroy(closingHost);
                closingHost = nullptr;
                return;
            }
            if (result > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            if (std::chrono::steady_clock::now() >= closingUntil) DropClosing();
            if (result <= 0) return;
        }
    }
};

EnetClientTransport::EnetClientTransport(EnetClientOptions options) : impl(std::make_unique<Impl>()) {
    impl->options = std::move(options);
    impl->initialised = enet_initialize() == 0;
}

EnetClientTransport::~EnetClientTransport() {
    // Going away (the app quits): give the closing link its remaining time to deliver the last messages.
    while (impl->closingHost != nullptr)
        impl->ServiceClosing(10);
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
    // The connect attempt gives up after connectTimeoutMs; an established link after peerTimeoutMs of
    // silence.
    enet_peer_timeout(impl->peer, 0, impl->options.connectTimeoutMs / 2, impl->options.connectTimeoutMs);
    return true;
}

void EnetClientTransport::Poll(int timeoutMs, TransportHandler& handler) {
    impl->ServiceClosing();
    if (impl->host == nullptr) return;
    ENetEvent event;
    int result =
        enet_host_service(impl->host, &event, static_cast<enet_uint32>(timeoutMs < 0 ? 0 : timeoutMs));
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
        case ENET_EVENT_TYPE_NONE:
            break;
        }
        if (impl->host == nullptr) return; // the handler closed the connection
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
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(impl->peer, reliable ? 0 : 1, packet) != 0) {
        enet_packet_destroy(packet);
        return;
    }
    ++impl->stats.messagesOut;
    impl->stats.bytesOut += bytes.size();
}

void EnetClientTransport::Disconnect() {
    if (impl->peer == nullptr) return;
    if (!impl->connected) {
        impl->Close();
        return;
    }
    // Queued messages (a last call, a leave) go out now; the goodbye follows once the server has them, while
    // later polls service the closing link. A new connection may start meanwhile on a socket of its own.
    impl->DropClosing();
    enet_peer_disconnect_later(impl->peer, GRACEFUL_DISCONNECT);
    enet_host_flush(impl->host);
    impl->stats.datagramsIn += impl->host->totalReceivedPackets;
    impl->stats.datagramsOut += impl->host->totalSentPackets;
    impl->closingHost = impl->host;
    impl->closingUntil = std::chrono::steady_clock::now() + LINGER;
    impl->host = nullptr;
    impl->peer = nullptr;
    impl->connected = false;
}

bool EnetClientTransport::Redirect(const std::string& host, uint16_t port) {
    if (impl->host != nullptr) {
        if (impl->peer != nullptr && impl->connected) {
            enet_peer_disconnect_now(impl->peer, GRACEFUL_DISCONNECT);
            enet_host_flush(impl->host);
        }
        impl->stats.datagramsIn += impl->host->totalReceivedPackets;
        impl->stats.datagramsOut += impl->host->totalSentPackets;
    }
    if (!host.empty()) impl->options.host = host;
    impl->options.port = port;
    return Start();
}

void EnetClientTransport::Flush() {
    if (impl->host != nullptr) enet_host_flush(impl->host);
}

int EnetClientTransport::SocketHandle() const {
    return impl->host != nullptr ? static_cast<int>(impl->host->socket) : -1;
}

TransportStats EnetClientTransport::Stats() const {
    return impl->stats;
}

} // namespace moorwake::netsvc
