// The embedded server: started by the client's owner on loopback, with capacity limits, and stopped by it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TestPeer.h"
#include "netsvc/host/EmbeddedServer.h"
#include "netsvc/transport/EnetClientTransport.h"

namespace moorwake::netsvc::test {
namespace {

// Starts an embedded server inside the test process and drives real ENet clients against it over
// loopback. The test never polls the server; it only services the clients, through Until, and
// reads what they recorded. The steps build on one another: two peers fill the user limit, a third
// is refused, one room fills the room limit, and the stop must then reach both connected peers.
std::unique_ptr<TestPeer> Peer(const std::string& name, uint16_t port) {
    NetClientSettings settings;
    settings.sendRate = 0;
    return std::make_unique<TestPeer>(
        name, std::make_unique<EnetClientTransport>(EnetClientOptions{"127.0.0.1", port}), settings);
}

// Services only the peers passed in, about once a millisecond, for at most ten seconds of real
// time.
bool Until(std::vector<TestPeer*> peers, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        for (TestPeer* p : peers)
            p->client.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last check, so a condition met by the final round of servicing still counts.
    return condition();
}

TEST(EmbeddedServer, PicksAFreePortServesAndShutsDownCleanly) {
    ServerSettings settings;
    settings.maxUsers = 2;
    settings.maxRooms = 1;
    // Port 0 leaves the choice to the system, so the clients must ask Port() for the real number.
    auto server = std::make_unique<EmbeddedServer>(0, settings);
    ASSERT_NE(server->Port(), 0);
    auto a = Peer("a", server->Port());
    auto b = Peer("b", server->Port());
    auto c = Peer("c", server->Port());
    ASSERT_TRUE(a->client.ConnectUsingSettings("1.0", "", "a", ""));
    ASSERT_TRUE(b->client.ConnectUsingSettings("1.0", "", "b", ""));
    ASSERT_TRUE(Until({a.get(), b.get()}, [&] { return a->connected && b->connected; }));
    EXPECT_FALSE(a->client.UserId().empty()) << "the server makes a user id when none is given";
    EXPECT_NE(a->client.UserId(), b->client.UserId());

    // a and b hold both places of maxUsers = 2, so c is the third user and is turned away.
    ASSERT_TRUE(c->client.ConnectUsingSettings("1.0", "", "c", ""));
    ASSERT_TRUE(Until({c.get()}, [&] { return c->disconnectCause != DisconnectCause::None; }));
    EXPECT_EQ(c->disconnectCause, DisconnectCause::MaxConcurrentUsers);

    ASSERT_TRUE(a->client.CreateRoom("0001", {}));
    // Waiting here makes sure "0001" exists and uses up maxRooms = 1 before b asks for "0002".
    ASSERT_TRUE(Until({a.get()}, [&] { return a->client.InRoom(); }));
    ASSERT_TRUE(b->client.CreateRoom("0002", {}));
    ASSERT_TRUE(Until({b.get()}, [&] { return b->lastError != 0; }));
    EXPECT_EQ(b->lastError, error_code::SERVER_FULL);

    server->Stop();
    // The clients are serviced after the stop as well, since they learn the cause of the
    // disconnect only by reading it.
    ASSERT_TRUE(Until({a.get(), b.get()}, [&] { return !a->connected && !b->connected; }));
    EXPECT_EQ(a->disconnectCause, DisconnectCause::ServerShutdown);
    EXPECT_EQ(b->disconnectCause, DisconnectCause::ServerShutdown);
}

} // namespace
} // namespace moorwake::netsvc::test
