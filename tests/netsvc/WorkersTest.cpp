// A server of several workers (one ENet host and thread each): peers on any worker meet in any room.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServerProcess.h"
#include "TestPeer.h"
#include "netsvc/transport/EnetClientTransport.h"

namespace moorwake::netsvc::test {
namespace {

// Starts a real server process with two workers on loopback and checks what a peer gets when the
// room or the free place it needs is on another worker than the one it asked. The port given to
// Peer picks the worker that a client first talks to. A peer goes through Connect before any room
// call, and Until then drives the exchange, servicing just the peers in its list while it waits.
std::unique_ptr<TestPeer> Peer(const std::string& name, uint16_t port) {
    NetClientSettings settings;
    settings.sendRate = 0;
    return std::make_unique<TestPeer>(
        name, std::make_unique<EnetClientTransport>(EnetClientOptions{"127.0.0.1", port, 3000, 10000}),
        settings);
}

// Tests the condition before each round of servicing and gives up after ten seconds. The last
// check after the loop counts a change made by the final round.
bool Until(const std::vector<TestPeer*>& peers, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        for (TestPeer* p : peers)
            p->client.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// Waits for either outcome, so a refusal returns false at once instead of using up the ten
// seconds. The closing test of p.connected tells the two outcomes apart.
bool Connect(TestPeer& p) {
    return p.client.ConnectUsingSettings("1.0", "", p.name, "") &&
           Until({&p}, [&] { return p.connected || p.disconnectCause != DisconnectCause::None; }) &&
           p.connected;
}

TEST(Workers, PeersOfEveryWorkerMeetInOneRoom) {
    ServerProcess server;
    ASSERT_TRUE(
        server.Start({"--port", "0", "--bind", "127.0.0.1", "--workers", "2", "--stats-interval", "0"}, 2));
    ASSERT_NE(server.ports[0], server.ports[1]);
    auto a = Peer("a", server.ports[0]);
    // a alone uses the first port, so its room is on a worker that b, c and d did not ask.
    auto b = Peer("b", server.ports[1]);
    auto c = Peer("c", server.ports[1]);
    auto d = Peer("d", server.ports[1]);
    for (TestPeer* p : {a.get(), b.get(), c.get(), d.get()}) {
        ASSERT_TRUE(Connect(*p)) << p->name;
        p->Watch(1);
    }
    // Taken before the join, to compare once b has been sent to the other worker.
    const std::string bId = b->client.UserId();
    ASSERT_TRUE(a->client.CreateRoom("0427", {6, true, true, true}));
    ASSERT_TRUE(Until({a.get()}, [&] { return a->client.InRoom(); }));

    // b asks the other worker by name, c asks it for a random room: both are sent on to the room's worker.
    ASSERT_TRUE(b->client.JoinRoom("0427"));
    ASSERT_TRUE(c->client.JoinRandomRoom());
    ASSERT_TRUE(d->client.JoinRoom("9999"));
    const std::vector<TestPeer*> all{a.get(), b.get(), c.get(), d.get()};
    // d never gets a room, so its wait ends on the error instead.
    ASSERT_TRUE(Until(all, [&] { return b->client.InRoom() && c->client.InRoom() && d->lastError != 0; }));
    EXPECT_EQ(d->lastError, error_code::ROOM_DOES_NOT_EXIST) << "a room no worker has still does not exist";
    EXPECT_EQ(b->client.UserId(), bId) << "the user keeps its id on the other worker";
    // Being in the room does not mean that the others have heard of it yet, so the player lists
    // get their own wait. d stays outside, hence three.
    ASSERT_TRUE(Until(all, [&] {
        for (TestPeer* p : {a.get(), b.get(), c.get()})
            if (p->client.CurrentRoom().players.size() != 3) return false;
        return true;
    })) << "everyone sees all three players";
    EXPECT_EQ(a->client.FindPlayer(b->client.LocalActor())->userId, bId);
    // The change of worker must not show up as a second connection.
    for (TestPeer* p : {b.get(), c.get()})
        EXPECT_EQ(std::count(p->events.begin(), p->events.end(), "connected"), 1);

    // The call goes through the server, so c receives its own call as well.
    ASSERT_TRUE(c->client.Rpc(1, "RPCStartGame", RpcTarget::AllViaServer, {int32_t{7}}));
    ASSERT_TRUE(
        Until(all, [&] { return a->calls.size() == 1 && b->calls.size() == 1 && c->calls.size() == 1; }));
    for (TestPeer* p : {a.get(), b.get(), c.get()})
        EXPECT_EQ(p->calls[0].sender, c->client.LocalActor());
    EXPECT_EQ(server.Stop(), 0);
}

TEST(Workers, AFullWorkerPassesNewUsersOn) {
    ServerProcess server;
    // The limit holds for each worker: 2 workers with 1 user each give two places, so a and b fit
    // and c is refused.
    ASSERT_TRUE(server.Start(
        {"--port", "0", "--bind", "127.0.0.1", "--workers", "2", "--max-users", "1", "--stats-interval", "0"},
        2));
    auto a = Peer("a", server.ports[0]);
    auto b = Peer("b", server.ports[0]);
    auto c = Peer("c", server.ports[0]);
    ASSERT_TRUE(Connect(*a));
    ASSERT_TRUE(Connect(*b)) << "the first worker is full, the second is not";
    ASSERT_FALSE(Connect(*c));
    EXPECT_EQ(c->disconnectCause, DisconnectCause::MaxConcurrentUsers);
    ASSERT_TRUE(a->client.CreateRoom("0001", {}));
    ASSERT_TRUE(Until({a.get()}, [&] { return a->client.InRoom(); }));
    // b was passed on to the second worker, while the room is on the first, whose one place a
    // holds.
    ASSERT_TRUE(b->client.JoinRoom("0001"));
    EXPECT_TRUE(Until({a.get(), b.get()}, [&] { return b->lastError != 0; }));
    EXPECT_EQ(b->lastError, error_code::MAX_CONCURRENT_USERS) << "the room's worker is full";
    EXPECT_TRUE(b->connected) << "and b stays where it is";
    EXPECT_EQ(server.Stop(), 0);
}

} // namespace
} // namespace moorwake::netsvc::test
