// The room server's own cost per relayed message (decode, checks, encode, hand-off), without a network under
// it.
#include <benchmark/benchmark.h>

#include <deque>

#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/server/RoomServer.h"

namespace moorwake::netsvc {
namespace {

// Delivers queued bytes to the server and counts what it sends, so only the server's work is timed.
class CountingTransport final : public ServerTransport {
  public:
    // Connections are announced before any bytes, so a peer queued together with its first
    // messages is known when they arrive. Both lists are emptied afterwards, so each entry is
    // delivered once. The wait time is ignored and the call returns at once.
    void Poll(int, TransportHandler& handler) override {
        for (PeerId p : connects)
            handler.OnConnected(p);
        connects.clear();
        for (auto& [peer, bytes] : queue)
            handler.OnReceived(peer, bytes);
        queue.clear();
    }
    void Send(PeerId, std::span<const uint8_t> bytes, Delivery) override {
        ++sent;
        sentBytes += bytes.size();
    }
    // Counts one delivery per receiver: 100 bytes to six peers add 6 to sent and 600 to sentBytes.
    void Broadcast(std::span<const PeerId> peers, std::span<const uint8_t> bytes, Delivery) override {
        sent += peers.size();
        sentBytes += bytes.size() * peers.size();
    }
    // Only counted; the benchmarks read it at the end to reject a run that lost a peer.
    void Disconnect(PeerId) override { ++disconnects; }
    void Flush() override {}
    uint16_t Port() const override { return 0; }
    TransportStats Stats() const override { return {}; }

    std::vector<PeerId> connects;
    std::vector<std::pair<PeerId, std::vector<uint8_t>>> queue;
    uint64_t sent = 0;
    uint64_t sentBytes = 0;
    uint64_t disconnects = 0;
};

ServerSettings Settings() {
    ServerSettings s;
    s.seed = 1;
    return s;
}

// Member order matters: the server is built with a reference to transport and a clock that reads
// now, so both must come before it. The clock captures this, so the object has to stay where it
// was built.
struct Rooms {
    CountingTransport transport;
    int64_t now = 0;
    // Time moves only when a benchmark advances now; it stands still during the whole setup.
    RoomServer server{transport, Settings(), [this] { return now; }};
    int rooms;

    explicit Rooms(int roomCount) : rooms(roomCount) {
        for (int r = 0; r < rooms; ++r)
            for (int i = 0; i < 6; ++i) {
                // Peer ids start at 1 and run on through the rooms: room 2, member 3 gets 2 * 6 +
                // 3 + 1 = 16.
                const PeerId peer = static_cast<PeerId>(r * 6 + i + 1);
                transport.connects.push_back(peer);
                Queue(peer, ConnectRequest{PROTOCOL_VERSION, "b", "", "p", ""});
                // Member 0 creates the room and the others join it. Polling after each member
                // makes sure the room exists before the first join is handled.
                if (i == 0)
                    Queue(peer, CreateRoomRequest{"r" + std::to_string(r), 6, true, true, false});
                else
                    Queue(peer, JoinRoomRequest{"r" + std::to_string(r)});
                Queue(peer, InstantiateRequest{(i + 1) * VIEW_ID_BLOCK + 1, "Bot", {}, {}, {}});
                server.Poll(0);
            }
    }
    void Queue(PeerId peer, const ClientMessage& m) { transport.queue.emplace_back(peer, EncodeMessage(m)); }
};

void RelayState(benchmark::State& state) {
    Rooms world(static_cast<int>(state.range(0)));
    std::vector<std::pair<PeerId, std::vector<uint8_t>>> batch;
    uint32_t sequence = 0;
    // Encoded once, ahead of the timing: one state per peer, so 100 rooms give a batch of 600.
    // View ids repeat between rooms but differ within one, matching the objects made in setup.
    for (int r = 0; r < world.rooms; ++r)
        for (int i = 0; i < 6; ++i)
            batch.emplace_back(static_cast<PeerId>(r * 6 + i + 1),
                               EncodeMessage(ClientMessage{
                                   StateRequest{(i + 1) * VIEW_ID_BLOCK + 1,
                                                ++sequence,
                                                {Vec3{1, 2, 3}, Vec3{0, 90, 0}, 0.5F, int64_t{123456}}}}));
    const uint64_t sentBefore = world.transport.sent;
    for (auto _ : state) {
        // Poll empties the queue, so it is refilled on each pass; this copy falls inside the timed
        // part.
        world.transport.queue = batch;
        world.now += 20; // each peer streams 50 states a second, inside the state rate
        world.server.Poll(0);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(batch.size()));
    // Deliveries per incoming state; 5 means that each one reached the other five members of its
    // room.
    state.counters["relayed_per_message"] = static_cast<double>(world.transport.sent - sentBefore) /
                                            static_cast<double>(state.iterations() * batch.size());
    // A dropped peer leaves the server less to relay, so the timing would no longer stand for full
    // rooms.
    if (world.transport.disconnects != 0) state.SkipWithError("a peer was dropped");
}
BENCHMARK(RelayState)->Arg(1)->Arg(100);

void RelayCallViaServer(benchmark::State& state) {
    Rooms world(1);
    // Peer 1, the creator of the only room, sends this same call once per pass.
    const std::vector<uint8_t> bytes = EncodeMessage(ClientMessage{
        RpcRequest{RpcTarget::AllViaServer, 0, 1, "RPCTakeDamage", {int32_t{25}, Vec3{1, 2, 3}}}});
    for (auto _ : state) {
        world.transport.queue.emplace_back(1, bytes);
        world.now += 20; // stays inside the operation rate
        world.server.Poll(0);
    }
    state.SetItemsProcessed(state.iterations());
    if (world.transport.disconnects != 0) state.SkipWithError("a peer was dropped");
}
BENCHMARK(RelayCallViaServer);

} // namespace
} // namespace moorwake::netsvc
