// Two real room servers sharing one listing in a real redis-server: joins across servers, a crashed server's
// rooms leaving the listing, a kept place reached through the other server, Redis restarting under a live
// match, and the flags that set it up.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "RawPeer.h"
#include "RedisProcess.h"
#include "ServerProcess.h"
#include "TestPeer.h"
#include "netsvc/redis/RedisUrl.h"
#include "netsvc/transport/EnetClientTransport.h"

namespace moorwake::netsvc::test {
namespace {

const std::string VERSION = "1.0";

class Deployment : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(redis.Start());
        ASSERT_TRUE(Serve(a));
        ASSERT_TRUE(Serve(b));
    }

    bool Serve(ServerProcess& server) {
        return server.Start({"--port", std::to_string(FreePort(SOCK_DGRAM)), "--directory", redis.Url(),
                             "--public-address", "127.0.0.1", "--stats-interval", "0", "--inactive-keep-ms",
                             "30000"});
    }

    std::unique_ptr<EnetClientTransport> Link(const ServerProcess& server) {
        return std::make_unique<EnetClientTransport>(EnetClientOptions{"127.0.0.1", server.port, 3000, 3000});
    }

    TestPeer& Connected(const std::string& name, const ServerProcess& server) {
        NetClientSettings settings;
        settings.sendRate = 0;
        settings.backgroundThread = false;
        peers.push_back(std::make_unique<TestPeer>(name, Link(server), settings));
        TestPeer& p = *peers.back();
        EXPECT_TRUE(p.client.ConnectUsingSettings(VERSION, "eu", name, "user-" + name));
        EXPECT_TRUE(RunUntil([&] { return p.connected; }));
        return p;
    }

    TestPeer& InRoom(const std::string& name, const ServerProcess& server, const std::string& room,
                     bool create) {
        TestPeer& p = Connected(name, server);
        EXPECT_TRUE(create ? p.client.CreateRoom(room, {6, true, true, true}) : p.client.JoinRoom(room));
        EXPECT_TRUE(RunUntil([&] { return p.client.InRoom(); })) << name << " did not reach " << room;
        return p;
    }

    void Step() {
        for (auto& p : peers)
            p->client.Service();
        for (auto& r : raws)
            r->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Generous: real processes on a loaded machine.
    bool RunUntil(const std::function<bool()>& condition, int limitMs = 10000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    void RunFor(int ms) {
        RunUntil([] { return false; }, ms);
    }

    RedisProcess redis;
    ServerProcess a;
    ServerProcess b;
    std::vector<std::unique_ptr<TestPeer>> peers;
    std::vector<std::unique_ptr<RawPeer>> raws;
};

TEST_F(Deployment, AClientOfEitherServerReachesTheRoomsOfBoth) {
    TestPeer& host = InRoom("host", a, "shared", true);
    // Connected to the other server, sent on to the one that holds the room.
    TestPeer& guest = InRoom("guest", b, "shared", false);
    EXPECT_EQ(guest.client.CurrentRoom().players.size(), 2U);
    ASSERT_TRUE(RunUntil([&] { return host.Saw("entered:2"); }));
    // One name across the deployment.
    TestPeer& rival = Connected("rival", b);
    ASSERT_TRUE(rival.client.CreateRoom("shared", {6, true, true, true}));
    ASSERT_TRUE(RunUntil([&] { return rival.lastError != 0; }));
    EXPECT_EQ(rival.lastError, error_code::ROOM_NAME_EXISTS);
    // A room of the second server is listed to the first one's players as well.
    InRoom("other", b, "second", true);
    TestPeer& seeker = InRoom("seeker", a, "second", false);
    EXPECT_EQ(seeker.client.CurrentRoom().players.size(), 2U);
}

// The press of random matchmaking is one decision in Redis, whichever server a player is connected to.
TEST_F(Deployment, SixPlayersSplitOverBothServersPressRandomTogetherAndLandInOneRoom) {
    std::vector<TestPeer*> players;
    for (int i = 0; i < 6; ++i)
        players.push_back(&Connected("p" + std::to_string(i), i % 2 == 0 ? a : b));
    for (TestPeer* p : players) // within a millisecond or two of each other
        ASSERT_TRUE(p->client.JoinOrCreateRandomRoom("", {6, true, true, false}));
    ASSERT_TRUE(RunUntil([&] {
        for (TestPeer* p : players)
            if (!p->client.InRoom()) return false;
        return true;
    }));
    for (TestPeer* p : players) {
        EXPECT_EQ(p->client.CurrentRoom().name, players.front()->client.CurrentRoom().name) << p->name;
        EXPECT_EQ(p->client.CurrentRoom().players.size(), 6U) << p->name;
    }
    // The room is full now: the next press anywhere makes a new room.
    TestPeer& seventh = Connected("p6", b);
    ASSERT_TRUE(seventh.client.JoinOrCreateRandomRoom("", {6, true, true, false}));
    ASSERT_TRUE(RunUntil([&] { return seventh.client.InRoom(); }));
    EXPECT_NE(seventh.client.CurrentRoom().name, players.front()->client.CurrentRoom().name);
}

TEST_F(Deployment, ACrashedServersRoomsLeaveTheListingAndItsPlayersAreTold) {
    TestPeer& host = InRoom("host", a, "doomed", true);
    TestPeer& guest = InRoom("guest", b, "doomed", false);
    a.Kill();
    // Its players lose their link: the client's peer time-out tells them.
    ASSERT_TRUE(RunUntil([&] { return !host.connected && !guest.connected; }));
    // Past the heartbeat's time-out (3 s) nobody is sent there: a join through the other server is told
    // the room is gone.
    RunFor(3500);
    TestPeer& late = Connected("late", b);
    ASSERT_TRUE(late.client.JoinRoom("doomed"));
    ASSERT_TRUE(RunUntil([&] { return late.lastError != 0 || late.client.InRoom(); }));
    EXPECT_EQ(late.lastError, error_code::ROOM_DOES_NOT_EXIST);
    // The name is free again for a room of the living server.
    ASSERT_TRUE(late.client.CreateRoom("doomed", {6, true, true, true}));
    EXPECT_TRUE(RunUntil([&] { return late.client.InRoom(); }));
}

TEST_F(Deployment, AReturningPlayerReachesItsKeptPlaceThroughTheOtherServer) {
    auto raw = [&](const ServerProcess& server) -> RawPeer& {
        raws.push_back(std::make_unique<RawPeer>(Link(server)));
        RawPeer& r = *raws.back();
        EXPECT_TRUE(RunUntil([&] { return r.up; }));
        return r;
    };
    RawPeer& first = raw(a);
    first.Send(ConnectRequest{PROTOCOL_VERSION, VERSION, "eu", "keeper", "keeper-id"});
    first.Send(CreateRoomRequest{"kept", 6, true, true, false});
    ASSERT_TRUE(RunUntil([&] { return first.Last<JoinedRoomEvent>() != nullptr; }));
    const std::string secret = first.Last<WelcomeEvent>()->secret;
    const int32_t actor = first.Last<JoinedRoomEvent>()->localActor;
    InRoom("friend", a, "kept", false); // keeps the room alive while the keeper is away
    first.Send(LeaveRoomRequest{true});
    ASSERT_TRUE(RunUntil([&] { return first.Last<LeftRoomEvent>() != nullptr; }));

    // Back through the other server: it names the server that holds the room.
    RawPeer& back = raw(b);
    back.Send(ConnectRequest{PROTOCOL_VERSION, VERSION, "eu", "keeper", "keeper-id", false, secret});
    back.Send(JoinRoomRequest{"kept"});
    ASSERT_TRUE(RunUntil([&] { return back.Last<RedirectEvent>() != nullptr; }));
    const RedirectEvent redirect = *back.Last<RedirectEvent>();
    EXPECT_EQ(redirect.port, a.port);
    EXPECT_EQ(redirect.roomName, "kept");
    EXPECT_TRUE(redirect.host.empty()) << "both servers are on this host";

    // There, the same user with its secret takes its own place back.
    RawPeer& there = raw(a);
    there.Send(ConnectRequest{PROTOCOL_VERSION, VERSION, "eu", "keeper", "keeper-id", true, secret});
    there.Send(JoinRoomRequest{redirect.roomName});
    ASSERT_TRUE(RunUntil([&] { return there.Last<JoinedRoomEvent>() != nullptr; }));
    EXPECT_EQ(there.Last<JoinedRoomEvent>()->localActor, actor);
}

// Redis goes away and comes back empty: the match on the first server plays on throughout; while Redis is
// away the other server cannot find the room, and once it is back the heartbeat lists it again.
TEST_F(Deployment, RedisRestartedMidRunLosesNoLiveMatch) {
    TestPeer& host = InRoom("host", a, "match", true);
    TestPeer& guest = InRoom("guest", b, "match", false);
    host.Watch(3);
    guest.Watch(3);
    redis.Stop();
    for (int i = 0; i < 5; ++i) {
        host.client.Rpc(3, "RPCMove", RpcTarget::AllViaServer, {int32_t{i}});
        RunFor(200);
    }
    ASSERT_TRUE(RunUntil([&] { return guest.calls.size() >= 5; }));
    EXPECT_TRUE(host.client.InRoom() && guest.client.InRoom());
    TestPeer& during = Connected("during", b);
    ASSERT_TRUE(during.client.JoinRoom("match"));
    ASSERT_TRUE(RunUntil([&] { return during.lastError != 0 || during.client.InRoom(); }));
    EXPECT_EQ(during.lastError, error_code::ROOM_DOES_NOT_EXIST)
        << "the other server's rooms are out of sight";

    ASSERT_TRUE(redis.Start());
    TestPeer& after = Connected("after", b);
    // Within a few heartbeats the room is listed again.
    bool joined = false;
    for (int attempt = 0; attempt < 20 && !joined; ++attempt) {
        after.lastError = 0;
        ASSERT_TRUE(after.client.JoinRoom("match"));
        joined = RunUntil([&] { return after.client.InRoom(); }, 500);
    }
    ASSERT_TRUE(joined);
    EXPECT_EQ(after.client.CurrentRoom().players.size(), 3U);
    host.client.Rpc(3, "RPCMove", RpcTarget::AllViaServer, {int32_t{99}});
    EXPECT_TRUE(RunUntil([&] { return guest.calls.size() >= 6; }));
}

// Runs the server program to its end; its exit status and everything it printed.
std::pair<int, std::string> RunServer(const std::string& flags) {
    const std::string command = MOORWAKE_BIN_DIR "/moorwake-server/moorwake-server " + flags + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    std::string text;
    char buffer[256];
    while (out != nullptr && fgets(buffer, sizeof buffer, out) != nullptr)
        text += buffer;
    const int status = out != nullptr ? pclose(out) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(DeploymentFlags, BadDirectorySettingsAreRefusedClearly) {
    const uint16_t nobody = FreePort(SOCK_STREAM);
    const std::string port = std::to_string(FreePort(SOCK_DGRAM));
    struct Case {
        std::string flags;
        int status;
        std::string says;
    };
    const std::vector<Case> cases{
        {"--directory redis://127.0.0.1:" + std::to_string(nobody) + " --public-address 127.0.0.1", 1,
         "127.0.0.1:" + std::to_string(nobody)},
        {"--directory http://127.0.0.1:6379 --public-address 127.0.0.1", 2, "redis://"},
        {"--directory redis://127.0.0.1:99999 --public-address 127.0.0.1", 2, "port from 1 to 65535"},
        {"--directory redis://127.0.0.1:6379", 2, "--public-address"},
        {"--public-address 127.0.0.1", 2, "--directory"},
    };
    for (const Case& c : cases) {
        const auto [status, text] = RunServer("--port " + port + " " + c.flags);
        EXPECT_EQ(status, c.status) << c.flags << "\n" << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.flags << "\n" << text;
    }
    std::string error;
    const auto parsed = ParseRedisUrl("redis://cache.lan", error);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Text(), "cache.lan:6379");
}

} // namespace
} // namespace moorwake::netsvc::test
