// Screens every datagram before ENet reads it: connect attempts are cheap to refuse, one address holds only a
// few peer slots, and half-open connections expire fast or give way to newer ones. Private to the transport.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include <enet/enet.h>

namespace moorwake::netsvc {

// Milliseconds from then to now on ENet's wrapping 32-bit clock; 0 when then is not before now.
inline uint32_t ElapsedMs(uint32_t nowMs, uint32_t thenMs) {
    const uint32_t difference = nowMs - thenMs;
    return difference < 0x80000000U ? difference : 0;
}

struct ConnectGuardOptions {
    std::size_t maxPeersPerAddress = 8; // 0: no limit
    uint32_t halfOpenTimeoutMs = 2000;
};

struct ConnectGuardCounters {
    uint64_t refusedConnects = 0; // from an address that holds its share of slots, or with no slot to give
    uint64_t expiredHalfOpen = 0; // never answered the server's reply to their connect in time
    uint64_t evictedHalfOpen = 0; // gave their slot to a newer connect while every slot was taken
};

class EnetConnectGuard {
  public:
    EnetConnectGuard(ENetHost& host, ConnectGuardOptions options);

    // Called by ENet for every datagram, before ENet looks at it; true drops the datagram.
    bool Screen();
    // Walks the slots when connects came in or some time passed: expires half-open slots and counts the slots
    // each address holds.
    void Scan(uint32_t nowMs);
    // The ENet time of the last datagram from the peer in this slot.
    uint32_t LastHeardMs(std::size_t slot) const { return lastHeard[slot]; }
    void Heard(std::size_t slot, uint32_t nowMs) { lastHeard[slot] = nowMs; }
    const ConnectGuardCounters& Counters() const { return counters; }

  private:
    struct HalfOpen {
        uint16_t slot = 0;
        uint32_t connectId = 0;
        uint32_t sinceMs = 0;
    };

    bool AdmitConnect(uint32_t address);
    bool IsHalfOpen(const HalfOpen& entry) const;
    bool EvictOldestHalfOpen();
    bool Exempt(uint32_t address) const;

    ENetHost& host;
    ConnectGuardOptions options;
    std::vector<uint32_t> lastHeard;
    std::vector<int64_t> trackedConnectId; // of the half-open connection seen in each slot, -1 when none
    std::deque<HalfOpen> halfOpen;         // oldest first; entries whose slot moved on are skipped
    std::unordered_map<uint32_t, uint32_t> slotsByAddress;
    std::size_t freeSlots = 0;
    uint32_t lastScanMs = 0;
    bool connectsSinceScan = true;
    ConnectGuardCounters counters;
};

} // namespace moorwake::netsvc
