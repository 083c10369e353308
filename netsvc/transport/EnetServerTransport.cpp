// The server's UDP endpoint on ENet: channel 0 carries reliable messages, channel 1 sequenced unreliable
// ones.
#include "netsvc/transport/EnetServerTransport.h"

#include <stdexcept>
#include <vector>

#include <enet/enet.h>

#include "netsvc/transport/EnetConnectGuard.h"

namespace moorwake::netsvc {
namespace {

constexpr std::size_t CHANNELS = 2;
// Sent by a client that closes on purpose; ENet reports a timed-out peer with 0.
constexpr enet_uint32 GRACEFUL_DISCONNECT = 1;
constexpr uint32_t INDEX_BITS = 12; // ENet's peer ids are below 4096
constexpr uint32_t INDEX_MASK = (1U << INDEX_BITS) - 1U;
// Extra service calls within one poll, after connection events or a full intake; the room timers must still
// run.
constexpr int MAX_EXTRA_SERVICES = 32;
// ENet takes in at most this many datagrams per service call; a call that took this many left more waiting.
constexpr uint32_t FULL_INTAKE = 256;

// ENet's protocol header, the command headers of one reliable and one unreliable send and a few
// acknowledgements, which share a datagram with what a bundle carries.
constexpr std::size_t DATAGRAM_OVERHEAD_BYTES = 64;

// How often connected peers are checked for silence.
constexpr uint32_t SILENCE_CHECK_MS = 50;

// ENet's datagram callback carries no user pointer: the guard of the host being serviced on this thread is
// named here for the length of the service call.
thread_local EnetConnectGuard* servicingGuard = nullptr;

int ENET_CALLBACK Intercept(ENetHost*, ENetEvent*) {
    return servicingGuard != nullptr && servicingGuard->Screen() ? 1 : 0;
}

class ServiceScope {
  public:
    explicit ServiceScope(EnetConnectGuard& guard) : previous(servicingGuard) { servicingGuard = &guard; }
    ~ServiceScope() { servicingGuard = previous; }
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

  private:
    EnetConnectGuard* previous;
};

enet_uint8 ChannelOf(Delivery delivery) {
    return delivery == Delivery::Reliable ? 0 : 1;
}
enet_uint32 FlagsOf(Delivery delivery) {
    return delivery == Delivery::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
}

} // namespace

struct EnetServerTransport::Impl {
    struct Slot {
        uint32_t generation = 0;
        bool live = false; // connected and not closed by us
    };

    ENetHost* host = nullptr;
    uint32_t peerTimeoutMs = 2000;
    std::vector<Slot> slots;
    std::unique_ptr<EnetConnectGuard> guard;
    uint32_t lastSilenceCheckMs = 0;
    TransportStats stats;

    PeerId IdOf(const ENetPeer* peer) const {
        return (slots[peer->incomingPeerID].generation << INDEX_BITS) | peer->incomingPeerID;
    }
    ENetPeer* PeerOf(PeerId id) const {
        const uint32_t index = id & INDEX_MASK;
        if (index >= slots.size()) return nullptr;
        const Slot& slot = slots[index];
        if (!slot.live || (id >> INDEX_BITS) != slot.generation) return nullptr;
        return &host->peers[index];
    }
    // Peers that went silent are dropped as timed out, well before ENet's own retransmissions give up.
    void DropSilentPeers(uint32_t nowMs, TransportHandler& handler) {
        if (ElapsedMs(nowMs, lastSilenceCheckMs) < SILENCE_CHECK_MS) return;
        lastSilenceCheckMs = nowMs;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            ENetPeer& peer = host->peers[i];
            if (!slots[i].live || peer.state != ENET_PEER_STATE_CONNECTED ||
                ElapsedMs(nowMs, guard->LastHeardMs(i)) < peerTimeoutMs)
                continue;
            const PeerId id = IdOf(&peer);
            slots[i].live = false;
            ++stats.silentPeers;
            enet_peer_disconnect_now(&peer, 0);
            handler.OnDisconnected(id, true);
        }
    }
    void TakeHostCounters() {
        const ConnectGuardCounters& c = guard->Counters();
        stats.refusedConnects = c.refusedConnects;
        stats.expiredHalfOpen = c.expiredHalfOpen;
        stats.evictedHalfOpen = c.evictedHalfOpen;
        stats.datagramsIn += host->totalReceivedPackets;
        stats.datagramsOut += host->totalSentPackets;
        host->totalReceivedPackets = 0;
        host->totalSentPackets = 0;
        host->totalReceivedData = 0;
        host->totalSentData = 0;
    }
};

EnetServerTransport::EnetServerTransport(const EnetServerOptions& options) : impl(std::make_unique<Impl>()) {
    if (enet_initialize() != 0) throw std::runtime_error("ENet could not be initialised");
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, options.bindAddress.c_str()) != 0)
        throw std::runtime_error("bad bind address: " + options.bindAddress);
    address.port = options.port;
    const std::size_t peers =
        options.maxPeers < 1 ? 1 : (options.maxPeers > INDEX_MASK ? INDEX_MASK : options.maxPeers);
    impl->host = enet_host_create(&address, peers, CHANNELS, 0, 0);
    if (impl->host == nullptr)
        throw std::runtime_error("cannot listen on UDP " + options.bindAddress + ":" +
                                 std::to_string(options.port));
    if (options.receiveBufferBytes > 0)
        enet_socket_set_option(impl->host->socket, ENET_SOCKOPT_RCVBUF, options.receiveBufferBytes);
    impl->host->maximumPacketSize = options.maxPacketBytes;
    impl->host->maximumWaitingData = options.maxWaitingBytesPerPeer;
    impl->slots.resize(peers);
    impl->peerTimeoutMs = options.peerTimeoutMs < 1 ? 1 : options.peerTimeoutMs;
    impl->guard = std::make_unique<EnetConnectGuard>(
        *impl->host, ConnectGuardOptions{options.maxPeersPerAddress, options.halfOpenTimeoutMs});
    impl->host->intercept = Intercept;
    impl->lastSilenceCheckMs = enet_time_get(); // ENet's clock may start anywhere
}

EnetServerTransport::~EnetServerTransport() {
    if (impl->host != nullptr) {
        for (std::size_t i = 0; i < impl->slots.size(); ++i)
            if (impl->slots[i].live) enet_peer_disconnect_now(&impl->host->peers[i], 0);
        enet_host_destroy(impl->host);
    }
    enet_deinitialize();
}

void EnetServerTransport::Poll(int timeoutMs, TransportHandler& handler) {
    ServiceScope scope(*impl->guard);
    ENetEvent event;
    uint32_t intakeBefore = impl->host->totalReceivedPackets;
    int result =
        enet_host_service(impl->host, &event, static_cast<enet_uint32>(timeoutMs < 0 ? 0 : timeoutMs));
    // ENet ends a service call as soon as a peer connects or leaves, even in the middle of taking in the
    // datagrams that are waiting, and it takes in at most FULL_INTAKE per call. Under connect churn or a
    // flood the socket's queue filled up while the loop slept between calls, and every peer's datagrams were
    // delayed or lost. So after such a call the host is serviced again at once, a bounded number of times.
    int extraServices = 0;
    bool serviceCut = result > 0 && event.type != ENET_EVENT_TYPE_RECEIVE;
    auto serviceAgain = [&] {
        const bool fullIntake = impl->host->totalReceivedPackets - intakeBefore >= FULL_INTAKE;
        if ((!serviceCut && !fullIntake) || extraServices >= MAX_EXTRA_SERVICES) return false;
        ++extraServices;
        intakeBefore = impl->host->totalReceivedPackets;
        result = enet_host_service(impl->host, &event, 0);
        serviceCut = result > 0 && event.type != ENET_EVENT_TYPE_RECEIVE;
        return true;
    };
    while (result == 0 && serviceAgain()) {
    }
    while (result > 0) {
        ENetPeer* peer = event.peer;
        Impl::Slot& slot = impl->slots[peer->incomingPeerID];
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            slot.generation = (slot.generation + 1) & (0xFFFFFFFFU >> INDEX_BITS);
            slot.live = true;
            // Set on every connect: ENet puts its own defaults (up to 30 s) back whenever it resets a slot.
            // Its own time-out stays behind the silence check and catches a peer that is heard but never
            // answers.
            enet_peer_timeout(peer, 0, impl->peerTimeoutMs, 2 * impl->peerTimeoutMs);
            enet_peer_ping_interval(peer, impl->peerTimeoutMs / 4 < 1 ? 1 : impl->peerTimeoutMs / 4);
            impl->guard->Heard(peer->incomingPeerID, impl->host->serviceTime);
            handler.OnConnected(impl->IdOf(peer));
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (slot.live) {
                slot.live = false;
                handler.OnDisconnected(impl->IdOf(peer), event.data != GRACEFUL_DISCONNECT);
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (slot.live) {
                ++impl->stats.messagesIn;
                impl->stats.bytesIn += event.packet->dataLength;
                handler.OnReceived(impl->IdOf(peer), {event.packet->data, event.packet->dataLength});
            }
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
        // Only what the service call took in: every service call walks all of the host's peer slots.
        result = enet_host_check_events(impl->host, &event);
        while (result == 0 && serviceAgain()) {
        }
    }
    const uint32_t now = enet_time_get();
    impl->guard->Scan(now);
    impl->DropSilentPeers(now, handler);
    impl->TakeHostCounters();
}

void EnetServerTransport::Send(PeerId peer, std::span<const uint8_t> bytes, Delivery delivery) {
    ENetPeer* target = impl->PeerOf(peer);
    if (target == nullptr) return;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), FlagsOf(delivery));
    if (enet_peer_send(target, ChannelOf(delivery), packet) != 0) {
        enet_packet_destroy(packet);
        return;
    }
    ++impl->stats.messagesOut;
    impl->stats.bytesOut += bytes.size();
}

void EnetServerTransport::Broadcast(std::span<const PeerId> peers, std::span<const uint8_t> bytes,
                                    Delivery delivery) {
    // One packet shared by every receiver: ENet counts references and frees it after the last send.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), FlagsOf(delivery));
    for (PeerId id : peers) {
        ENetPeer* target = impl->PeerOf(id);
        if (target == nullptr) continue;
        if (enet_peer_send(target, ChannelOf(delivery), packet) == 0) {
            ++impl->stats.messagesOut;
            impl->stats.bytesOut += bytes.size();
        }
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetServerTransport::Disconnect(PeerId peer) {
    ENetPeer* target = impl->PeerOf(peer);
    if (target == nullptr) return;
    impl->slots[target->incomingPeerID].live = false;
    enet_peer_disconnect_later(target, 0);
}

void EnetServerTransport::Flush() {
    enet_host_flush(impl->host);
    impl->TakeHostCounters();
}

uint16_t EnetServerTransport::Port() const {
    ENetAddress address{};
    if (enet_socket_get_address(impl->host->socket, &address) != 0) return impl->host->address.port;
    return address.port;
}

std::size_t EnetServerTransport::DatagramPayloadBytes(PeerId peer) const {
    // The MTU the two ends agreed on when the peer connected.
    const ENetPeer* target = impl->PeerOf(peer);
    const std::size_t mtu = target != nullptr ? target->mtu : std::size_t{ENET_HOST_DEFAULT_MTU};
    return mtu > 2 * DATAGRAM_OVERHEAD_BYTES ? mtu - DATAGRAM_OVERHEAD_BYTES : DATAGRAM_OVERHEAD_BYTES;
}

TransportStats EnetServerTransport::Stats() const {
    return impl->stats;
}

} // namespace moorwake::netsvc
