// The real moorwake-server declares a silent peer gone within its two-second peer time-out, so a dead master
// is replaced before the room freezes for long; a phone in the background that keeps its link alive stays.
#include <gtest/gtest.h>

#include "ProgramPeers.h"
#include "ServerProcess.h"

namespace moorwake::netsvc::test {
namespace {

// The peer time-out, the server's checks of it, and a loaded test machine's slack.
constexpr auto WITHIN_BOUND = std::chrono::milliseconds(3000);

class SilentPeerTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start({"--port", "0", "--bind", "127.0.0.1", "--stats-interval", "0"}));
        master = ProgramPeer("master", server.port);
        other = ProgramPeer("other", server.port);
        ASSERT_TRUE(ConnectPeer(*master));
        ASSERT_TRUE(ConnectPeer(*other));
        master->Watch(1);
        other->Watch(1);
        ASSERT_TRUE(master->client.CreateRoom("silent", {6, true, true, true}));
        ASSERT_TRUE(ServiceUntil({master.get()}, [&] { return master->client.InRoom(); }));
        ASSERT_TRUE(other->client.JoinRoom("silent"));
        ASSERT_TRUE(ServiceUntil({master.get(), other.get()}, [&] { return master->Saw("entered:2"); }));
    }

    ServerProcess server;
    std::unique_ptr<TestPeer> master;
    std::unique_ptr<TestPeer> other;
};

TEST_F(SilentPeerTest, ASilentMasterIsReplacedWithinThePeerTimeOut) {
    // The master's process stops answering: its link is never serviced again.
    const auto silentSince = std::chrono::steady_clock::now();
    ASSERT_TRUE(ServiceUntil(
        {other.get()}, [&] { return other->client.IsMasterClient(); }, WITHIN_BOUND));
    const auto waited = std::chrono::steady_clock::now() - silentSince;
    EXPECT_TRUE(other->Saw("playerLeft:1"));
    // Not at once either: a short silence is no death.
    EXPECT_GE(waited, std::chrono::milliseconds(1500));
    EXPECT_TRUE(other->client.Rpc(1, "RPCAlone", RpcTarget::AllViaServer));
    EXPECT_TRUE(ServiceUntil({other.get()}, [&] { return other->calls.size() == 1; }));
}

TEST_F(SilentPeerTest, APhoneInTheBackgroundThatKeepsItsLinkAliveStays) {
    // Paused: the client's keep-alive services the link from its own thread while the game loop stands still,
    // well past the peer time-out and within the client's keep-alive time.
    other->client.SetAppPaused(true);
    ServiceUntil(
        {master.get()}, [] { return false; }, std::chrono::milliseconds(3500));
    other->client.SetAppPaused(false);
    EXPECT_FALSE(master->Saw("playerLeft:2"));
    ASSERT_TRUE(other->client.InRoom());
    ASSERT_TRUE(other->client.Rpc(1, "RPCBack", RpcTarget::AllViaServer));
    EXPECT_TRUE(ServiceUntil({master.get(), other.get()}, [&] { return master->calls.size() == 1; }));
    EXPECT_FALSE(master->Saw("playerLeft:2"));
    EXPECT_TRUE(master->client.IsMasterClient());
}

} // namespace
} // namespace moorwake::netsvc::test
