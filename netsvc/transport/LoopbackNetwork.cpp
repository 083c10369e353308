// An in-process network for deterministic tests; every link keeps two timed queues, one per direction.
#include "netsvc/transport/LoopbackNetwork.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace moorwake::netsvc {
namespace {

// Carries messages between one server object and its clients through shared memory, with delay,
// jitter and loss taken from a seeded generator and an injected clock. A send stamps a packet with
// its delivery time and queues it; it reaches a handler only when the receiving end polls at or
// after that time. Packets to the server share one queue, while each link holds the queue towards
// its own client. A connect travels to the server, which accepts the link and answers in kind. One
// mutex guards this shared state and is released before handlers run.
enum class Kind : uint8_t { Connect, Disconnect, Data };

struct Packet {
    int64_t deliverAt = 0;
    // Breaks ties between packets due at the same time, so that they come out in the order they
    // were queued.
    uint64_t order = 0;
    PeerId peer = 0;
    Kind kind = Kind::Data;
    Delivery delivery = Delivery::Reliable;
    std::vector<uint8_t> bytes;
};

struct Link {
    bool open = true; // neither end has closed it
    // Set when the server polls the link's Connect. Until then the server neither sends on the
    // link nor passes its data to the handler.
    bool serverAccepted = false;
    // Latest delivery time given to a reliable packet in this direction; later reliable ones are
    // never due before it.
    int64_t lastReliableToServer = 0;
    int64_t lastReliableToClient = 0;
    std::vector<Packet> toClient;
};

// SplitMix64: a fixed sequence on every platform.
uint64_t NextRandom(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}

} // namespace

struct LoopbackNetwork::State {
    Clock clock;
    LoopbackConditions conditions;
    uint64_t rng = 1;
    // Not recursive. Schedule, ToServer and ToClient expect the caller to hold it, and the clock
    // is called under it, so the clock must not call back into the network.
    std::mutex mutex;
    uint64_t nextOrder = 0;
    PeerId nextPeer = 1;
    std::map<PeerId, Link> links;
    std::vector<Packet> toServer;
    TransportStats serverStats;

    // Returns the delivery time, or -1 when an unreliable message is lost.
    int64_t Schedule(Delivery delivery, int64_t& lastReliable) {
        const int64_t now = clock();
        int64_t at = now + conditions.delayMs;
        // The modulus is jitterMs + 1, so the extra delay runs from 0 to jitterMs inclusive.
        if (conditions.jitterMs > 0)
            at += static_cast<int64_t>(NextRandom(rng) % static_cast<uint64_t>(conditions.jitterMs + 1));
        // The shift leaves 53 random bits, as many as a double holds exactly, and the scaling maps
        // them into 0 up to but not including 1. A lossRate of 1.0 therefore loses every
        // unreliable message. With a rate of 0 no number is drawn.
        const bool lost = conditions.lossRate > 0.0 &&
                          static_cast<double>(NextRandom(rng) >> 11U) * 0x1.0p-53 < conditions.lossRate;
        if (delivery == Delivery::Unreliable) return lost ? -1 : at;
        if (lost) at += 2 * conditions.delayMs + 10; // one retransmission
        // Keeps reliable messages in order. With a delay of 50 and no jitter, one sent at 0 and
        // lost arrives at 50 + 110 = 160; the next, sent at 10, would be due at 60 and is held
        // back to 160, where the order number puts it second.
        at = std::max(at, lastReliable);
        lastReliable = at;
        return at;
    }

    void ToServer(PeerId peer, Kind kind, Delivery delivery, std::span<const uint8_t> bytes) {
        auto it = links.find(peer);
        // A link closed by either end takes no more packets, so a closing client has to queue its
        // Disconnect before it clears the flag.
        if (it == links.end() || !it->second.open) return;
        const int64_t at = Schedule(delivery, it->second.lastReliableToServer);
        if (at < 0) return;
        toServer.push_back(Packet{at, nextOrder++, peer, kind, delivery, {bytes.begin(), bytes.end()}});
    }

    void ToClient(PeerId peer, Kind kind, Delivery delivery, std::span<const uint8_t> bytes) {
        auto it = links.find(peer);
        // Unlike ToServer this does not look at the open flag; the server's Send checks it
        // instead.
        if (it == links.end()) return;
        const int64_t at = Schedule(delivery, it->second.lastReliableToClient);
        if (at < 0) return;
        it->second.toClient.push_back(
            Packet{at, nextOrder++, peer, kind, delivery, {bytes.begin(), bytes.end()}});
    }

    // Moves the due packets out in delivery order.
    static std::vector<Packet> TakeDue(std::vector<Packet>& queue, int64_t now) {
        std::vector<Packet> due;
        auto firstLater = std::stable_partition(queue.begin(), queue.end(),
                                                [now](const Packet& p) { return p.deliverAt <= now; });
        due.assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(firstLater));
        queue.erase(queue.begin(), firstLater);
        // The partition only separates due from later packets. Sorting by time lets an unreliable
        // packet with little jitter overtake an earlier one, and the unique order number makes the
        // result fully determined.
        std::sort(due.begin(), due.end(), [](const Packet& a, const Packet& b) {
            return a.deliverAt != b.deliverAt ? a.deliverAt < b.deliverAt : a.order < b.order;
        });
        return due;
    }
};

namespace {

class LoopbackServer final : public ServerTransport {
  public:
    explicit LoopbackServer(LoopbackNetwork::State& state) : state(state) {}

    void Poll(int, TransportHandler& handler) override {
        std::vector<Packet> due;
        {
            // Held only while the queue is emptied, and again briefly for each packet: handlers
            // may call Send or Disconnect, which lock the same mutex.
            std::lock_guard lock(state.mutex);
            due = LoopbackNetwork::State::TakeDue(state.toServer, state.clock());
        }
        for (Packet& p : due) {
            bool live = false;
            {
                std::lock_guard lock(state.mutex);
                auto it = state.links.find(p.peer);
                // Looked up anew for each packet, since the link may have gone since the batch was
                // taken. Unreliable data that overtook its Connect finds the link not yet accepted
                // and is dropped.
                live = it != state.links.end() && (it->second.serverAccepted || p.kind == Kind::Connect);
                if (live && p.kind == Kind::Connect) {
                    it->second.serverAccepted = true;
                    state.ToClient(p.peer, Kind::Connect, Delivery::Reliable, {});
                }
                // The iterator is invalid from here on; the code below uses only the packet's own
                // peer id.
                if (live && p.kind == Kind::Disconnect) state.links.erase(it);
                if (live && p.kind == Kind::Data) {
                    ++state.serverStats.messagesIn;
                    ++state.serverStats.datagramsIn;
                    state.serverStats.bytesIn += p.bytes.size();
                }
            }
            if (!live) continue;
            switch (p.kind) {
            case Kind::Connect:
                handler.OnConnected(p.peer);
                break;
            case Kind::Disconnect:
                handler.OnDisconnected(p.peer, false);
                break;
            case Kind::Data:
                handler.OnReceived(p.peer, p.bytes);
                break;
            }
        }
    }

    void Send(PeerId peer, std::span<const uint8_t> bytes, Delivery delivery) override {
        std::lock_guard lock(state.mutex);
        auto it = state.links.find(peer);
        if (it == state.links.end() || !it->second.serverAccepted || !it->second.open) return;
        // Counted before loss is decided, so lost messages are included. One message counts as one
        // datagram.
        ++state.serverStats.messagesOut;
        ++state.serverStats.datagramsOut;
        state.serverStats.bytesOut += bytes.size();
        state.ToClient(peer, Kind::Data, delivery, bytes);
    }

    void Broadcast(std::span<const PeerId> peers, std::span<const uint8_t> bytes,
                   Delivery delivery) override {
        // Send locks for itself, so the mutex must not be held here. Delay and loss are drawn
        // separately for each receiver.
        for (PeerId peer : peers)
            Send(peer, bytes, delivery);
    }

    void Disconnect(PeerId peer) override {
        std::lock_guard lock(state.mutex);
        auto it = state.links.find(peer);
        if (it == state.links.end() || !it->second.open) return;
        state.ToClient(peer, Kind::Disconnect, Delivery::Reliable, {});
        // The link stays in the map so that the client can still poll what was queued before the
        // Disconnect; the client erases it on taking that packet.
        it->second.open = false;
    }

    void Flush() override {}
    uint16_t Port() const override { return 0; }
    TransportStats Stats() const override {
        std::lock_guard lock(state.mutex);
        return state.serverStats;
    }

  private:
    LoopbackNetwork::State& state;
};

class LoopbackClient final : public ClientTransport {
  public:
    // Shared ownership lets a client outlive the network object: its destructor still locks the
    // state to disconnect.
    explicit LoopbackClient(std::shared_ptr<LoopbackNetwork::State> state) : state(std::move(state)) {}
    ~LoopbackClient() override { Disconnect(); }

    bool Start() override {
        // Comes before the lock because Disconnect takes the mutex itself. The new attempt gets a
        // fresh peer id, so packets left from the old link cannot be mistaken for its own.
        Disconnect();
        std::lock_guard lock(state->mutex);
        peer = state->nextPeer++;
        state->links[peer] = Link{};
        state->ToServer(peer, Kind::Connect, Delivery::Reliable, {});
        started = true;
        // True only means the Connect was queued. OnConnected follows from Poll after the server
        // has polled and its answer has come due: with a delay of 50 and no jitter, 100 ms at the
        // earliest.
        return true;
    }

    void Poll(int, TransportHandler& handler) override {
        if (!started) return;
        std::vector<Packet> due;
        {
            std::lock_guard lock(state->mutex);
            auto it = state->links.find(peer);
            if (it == state->links.end()) return;
            due = LoopbackNetwork::State::TakeDue(it->second.toClient, state->clock());
        }
        for (Packet& p : due) {
            // A handler may have called Disconnect during this batch; the remaining packets are
            // then dropped.
            if (!started) return;
            switch (p.kind) {
            case Kind::Connect:
                handler.OnConnected(0);
                break;
            case Kind::Disconnect:
                // Must precede the handler: if OnDisconnected calls Start, a later Forget would
                // erase the new link.
                Forget();
                handler.OnDisconnected(0, false);
                return;
            case Kind::Data:
                ++stats.messagesIn, ++stats.datagramsIn;
                stats.bytesIn += p.bytes.size();
                handler.OnReceived(0, p.bytes);
                break;
            }
        }
    }

    void Send(std::span<const uint8_t> bytes, Delivery delivery) override {
        if (!started) return;
        std::lock_guard lock(state->mutex);
        ++stats.messagesOut, ++stats.datagramsOut;
        stats.bytesOut += bytes.size();
        state->ToServer(peer, Kind::Data, delivery, bytes);
    }

    void Disconnect() override {
        if (!started) return;
        {
            std::lock_guard lock(state->mutex);
            state->ToServer(peer, Kind::Disconnect, Delivery::Reliable, {});
            auto it = state->links.find(peer);
            if (it != state->links.end()) {
                it->second.open = false;
                // Undelivered packets are discarded, but the link itself stays so that the server
                // can match the queued Disconnect, report it and erase the link.
                it->second.toClient.clear();
            }
        }
        started = false;
    }

    void Flush() override {}
    TransportStats Stats() const override { return stats; }

  private:
    void Forget() {
        std::lock_guard lock(state->mutex);
        state->links.erase(peer);
        started = false;
    }

    std::shared_ptr<LoopbackNetwork::State> state;
    PeerId peer = 0;
    bool started = false;
    TransportStats stats;
};

} // namespace

LoopbackNetwork::LoopbackNetwork(Clock clock, LoopbackConditions conditions)
    : state(std::make_shared<State>()) {
    state->clock = std::move(clock);
    state->conditions = conditions;
    state->rng = conditions.seed;
    server = std::make_unique<LoopbackServer>(*state);
}

LoopbackNetwork::~LoopbackNetwork() = default;

void LoopbackNetwork::SetConditions(const LoopbackConditions& conditions) {
    std::lock_guard lock(state->mutex);
    // Packets already queued keep their delivery times, and the random sequence starts again from
    // the new seed.
    state->conditions = conditions;
    state->rng = conditions.seed;
}

ServerTransport& LoopbackNetwork::Server() {
    return *server;
}

std::unique_ptr<ClientTransport> LoopbackNetwork::CreateClient() {
    return std::make_unique<LoopbackClient>(state);
}

void LoopbackNetwork::InjectFromClient(PeerId peer, std::span<const uint8_t> bytes) {
    std::lock_guard lock(state->mutex);
    // Bypasses the client object and its counters, but the link must still be open, and the server
    // must have accepted it by the time it polls the packet.
    state->ToServer(peer, Kind::Data, Delivery::Reliable, bytes);
}

} // namespace moorwake::netsvc
