// Connect screening and half-open expiry for the server's ENet host.
#include "netsvc/transport/EnetConnectGuard.h"

#include <algorithm>

namespace moorwake::netsvc {
namespace {

// Without connects the slots are walked this often, for the expiry of half-open connections.
constexpr uint32_t IDLE_SCAN_MS = 50;
constexpr std::size_t HEADER_WITHOUT_TIME = 2;
constexpr std::size_t HEADER_WITH_TIME = 4;

// The machine itself (the game's own embedded server, local load tools): the kernel refuses this source on
// datagrams from any other interface, so it cannot be forged from outside.
constexpr uint32_t LOCAL_HOST = 0x7F000001U;

} // namespace

EnetConnectGuard::EnetConnectGuard(ENetHost& host, ConnectGuardOptions options)
    : host(host), options(options), lastHeard(host.peerCount, 0), trackedConnectId(host.peerCount, -1),
      freeSlots(host.peerCount), lastScanMs(enet_time_get()) {}

bool EnetConnectGuard::Exempt(uint32_t address) const {
    return ENET_NET_TO_HOST_32(address) == LOCAL_HOST;
}

bool EnetConnectGuard::Screen() {
    const enet_uint8* data = host.receivedData;
    const std::size_t length = host.receivedDataLength;
    if (length < HEADER_WITHOUT_TIME) return false; // ENet ignores it
    const auto raw = static_cast<uint16_t>((data[0] << 8U) | data[1]);
    const auto peerId =
        static_cast<uint16_t>(raw & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        // Traffic of an existing peer: only what comes from the peer's own address counts as a sign of life.
        if (peerId < host.peerCount) {
            const ENetPeer& peer = host.peers[peerId];
            if (peer.address.host == host.receivedAddress.host &&
                peer.address.port == host.receivedAddress.port)
                lastHeard[peerId] = host.serviceTime;
        }
        return false;
    }
    // No peer yet: only a connect may come so, and this host never compresses.
    if ((raw & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) return true;
    const std::size_t header =
        (raw & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? HEADER_WITH_TIME : HEADER_WITHOUT_TIME;
    if (length <= header || (data[header] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
        return true;
    return !AdmitConnect(host.receivedAddress.host);
}

bool EnetConnectGuard::AdmitConnect(uint32_t address) {
    const bool exempt = Exempt(address);
    if (!exempt && options.maxPeersPerAddress > 0) {
        auto it = slotsByAddress.find(address);
        if (it != slotsByAddress.end() && it->second >= options.maxPeersPerAddress) {
            ++counters.refusedConnects;
            return false;
        }
    }
    if (freeSlots == 0 && !EvictOldestHalfOpen()) {
        ++counters.refusedConnects;
        return false;
    }
    --freeSlots;
    if (!exempt) ++slotsByAddress[address];
    connectsSinceScan = true;
    return true;
}

bool EnetConnectGuard::IsHalfOpen(const HalfOpen& entry) const {
    const ENetPeer& peer = host.peers[entry.slot];
    return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT &&
           trackedConnectId[entry.slot] == static_cast<int64_t>(entry.connectId);
}

bool EnetConnectGuard::EvictOldestHalfOpen() {
    while (!halfOpen.empty()) {
        const HalfOpen entry = halfOpen.front();
        halfOpen.pop_front();
        if (!IsHalfOpen(entry)) continue;
        ENetPeer& peer = host.peers[entry.slot];
        if (auto it = slotsByAddress.find(peer.address.host); it != slotsByAddress.end() && it->second > 0)
            --it->second;
        enet_peer_reset(&peer);
        trackedConnectId[entry.slot] = -1;
        ++freeSlots;
        ++counters.evictedHalfOpen;
        return true;
    }
    return false;
}

void EnetConnectGuard::Scan(uint32_t nowMs) {
    if (!connectsSinceScan && ElapsedMs(nowMs, lastScanMs) < IDLE_SCAN_MS) return;
    connectsSinceScan = false;
    lastScanMs = nowMs;
    slotsByAddress.clear();
    freeSlots = 0;
    for (std::size_t i = 0; i < host.peerCount; ++i) {
        const ENetPeer& peer = host.peers[i];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
            ++freeSlots;
            trackedConnectId[i] = -1;
            continue;
        }
        if (!Exempt(peer.address.host)) ++slotsByAddress[peer.address.host];
        if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
            trackedConnectId[i] = -1;
        } else if (trackedConnectId[i] != static_cast<int64_t>(peer.connectID)) {
            trackedConnectId[i] = peer.connectID;
            halfOpen.push_back(HalfOpen{static_cast<uint16_t>(i), peer.connectID, nowMs});
        }
    }
    // Oldest first: a connection that has not finished its handshake in time gives its slot back.
    while (!halfOpen.empty()) {
        const HalfOpen entry = halfOpen.front();
        if (IsHalfOpen(entry)) {
            if (ElapsedMs(nowMs, entry.sinceMs) < options.halfOpenTimeoutMs) break;
            ENetPeer& peer = host.peers[entry.slot];
            if (auto it = slotsByAddress.find(peer.address.host);
                it != slotsByAddress.end() && it->second > 0)
                --it->second;
            enet_peer_reset(&peer);
            trackedConnectId[entry.slot] = -1;
            ++freeSlots;
            ++counters.expiredHalfOpen;
        }
        halfOpen.pop_front();
    }
    // Handshakes that finished leave their entries behind; drop them before they pile up.
    if (halfOpen.size() > 2 * host.peerCount)
        std::erase_if(halfOpen, [this](const HalfOpen& entry) { return !IsHalfOpen(entry); });
}

} // namespace moorwake::netsvc
