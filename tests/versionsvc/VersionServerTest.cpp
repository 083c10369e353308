// The version server against real loopback clients: concurrency, slow and hostile clients, limits.
#include "TestSockets.h"

#include "versionsvc/VersionServer.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <vector>

namespace moorwake::versionsvc {
namespace {

using namespace std::chrono_literals;
using test::ConnectClient;
using test::ReadUntilClosed;
using test::SendAll;

// Replies are compared with this whole string, so a stray newline or length prefix in the answer
// would fail the tests.
constexpr const char* VERSION = "1.0.12";

class VersionServerTest : public testing::Test {
  protected:
    // Builds and starts a server on loopback, with the two limits a test may want to tighten. A
    // failed ASSERT in here only leaves this helper; the test body carries on.
    void StartServer(std::chrono::milliseconds idleTimeout = 10s, size_t maxConnections = 1024) {
        VersionServerSettings settings;
        settings.bindAddress = "127.0.0.1";
        // Port 0 lets the system pick a free port, so runs do not collide; the real number is
        // known only after Start.
        settings.port = 0;
        settings.currentVersion = VERSION;
        settings.idleTimeout = idleTimeout;
        settings.maxConnections = maxConnections;
        server_ = std::make_unique<VersionServer>(settings);
        server_->Start();
        ASSERT_NE(server_->Port(), 0);
    }

    // One exchange with a fresh client; the closed flag confirms that the server hung up after
    // answering. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
    std::string Ask() {
        UniqueFd client = ConnectClient(server_->Port());
        SendAll(client.Get(), VERSION_REQUEST);
        const auto result = ReadUntilClosed(client.Get());
        EXPECT_TRUE(result.closed);
        return result.data;
    }

    uint16_t Port() const { return server_->Port(); }

    // Null until StartServer runs, so a test must call that first; the other helpers dereference
    // it unchecked.
    std::unique_ptr<VersionServer> server_;
};

TEST_F(VersionServerTest, AnswersManyClientsConnectedAtOnce) {
    StartServer();
    std::vector<UniqueFd> clients;
    for (int i = 0; i < 200; ++i) {
        clients.push_back(ConnectClient(Port()));
    }
    for (auto& client : clients) {
        SendAll(client.Get(), VERSION_REQUEST);
    }
    for (auto& client : clients) {
        const auto result = ReadUntilClosed(client.Get());
        EXPECT_EQ(result.data, VERSION);
        EXPECT_TRUE(result.closed);
    }
}

// One client sends nothing and the other stops after 6 bytes of the request. A third must get its
// answer meanwhile, and both idle ones must then be closed without a reply.
TEST_F(VersionServerTest, SilentClientsDoNotHoldUpOthersAndAreClosedWhenIdle) {
    StartServer(300ms);
    UniqueFd silent = ConnectClient(Port());
    UniqueFd stalled = ConnectClient(Port());
    SendAll(stalled.Get(), "client");
    EXPECT_EQ(Ask(), VERSION);
    for (UniqueFd* idle : {&silent, &stalled}) {
        const auto result = ReadUntilClosed(idle->Get());
        EXPECT_TRUE(result.closed);
        EXPECT_EQ(result.data, "");
    }
}

// The patient client keeps half a request open across all the bad ones and finishes it at the end,
// which shows that its buffered bytes survived the other clients being dropped.
TEST_F(VersionServerTest, BadInputClosesOnlyThatClient) {
    StartServer();
    UniqueFd patient = ConnectClient(Port());
    SendAll(patient.Get(), "client ");
    // The near misses matter: one differs only in its last letter, one only in its first, and the
    // run of 500 starts with the right byte. The NULs need the count constructor, since a literal
    // would end at the first one.
    const std::string bad[] = {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", "client versioN", std::string(3, '\0'),
                               "Client version", std::string(500, 'c')};
    for (const std::string& input : bad) {
        UniqueFd client = ConnectClient(Port());
        SendAll(client.Get(), input);
        const auto result = ReadUntilClosed(client.Get());
        EXPECT_TRUE(result.closed) << input;
        EXPECT_EQ(result.data, "") << input;
    }
    // A whole request followed by a flood: the client is cut off whether or not its answer got out.
    UniqueFd flooding = ConnectClient(Port());
    SendAll(flooding.Get(), std::string(VERSION_REQUEST) + std::string(1000, 'x'));
    EXPECT_TRUE(ReadUntilClosed(flooding.Get()).closed);

    SendAll(patient.Get(), "version");
    const auto result = ReadUntilClosed(patient.Get());
    EXPECT_EQ(result.data, VERSION);
    EXPECT_EQ(Ask(), VERSION);
}

TEST_F(VersionServerTest, AnswersRequestsInPiecesAndAfterHalfClose) {
    StartServer();
    UniqueFd pieces = ConnectClient(Port());
    // Without TCP_NODELAY the kernel may hold back the small writes and join them; together with
    // the pauses it makes it likely that the server sees the request in several reads.
    const int on = 1;
    ::setsockopt(pieces.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    for (std::string_view piece : {"c", "lient v", "ersio", "n"}) {
        SendAll(pieces.Get(), piece);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(ReadUntilClosed(pieces.Get()).data, VERSION);

    UniqueFd halfClosed = ConnectClient(Port());
    SendAll(halfClosed.Get(), VERSION_REQUEST);
    ::shutdown(halfClosed.Get(), SHUT_WR);
    EXPECT_EQ(ReadUntilClosed(halfClosed.Get()).data, VERSION);

    // Hanging up half-way through the request gets nothing and costs the server nothing.
    UniqueFd quitter = ConnectClient(Port());
    SendAll(quitter.Get(), "client");
    ::shutdown(quitter.Get(), SHUT_WR);
    const auto result = ReadUntilClosed(quitter.Get());
    EXPECT_TRUE(result.closed);
    EXPECT_EQ(result.data, "");
}

TEST_F(VersionServerTest, ConnectionCapClosesTheLeastRecentlyActiveClient) {
    // No client has sent anything, so the order of connecting decides who is least recently
    // active: the fourth connection exceeds the cap of 3 and pushes out the first.
    StartServer(10s, 3);
    UniqueFd oldest = ConnectClient(Port());
    UniqueFd second = ConnectClient(Port());
    UniqueFd third = ConnectClient(Port());
    UniqueFd newcomer = ConnectClient(Port());
    const auto dropped = ReadUntilClosed(oldest.Get());
    EXPECT_TRUE(dropped.closed);
    EXPECT_EQ(dropped.data, "");
    SendAll(newcomer.Get(), VERSION_REQUEST);
    EXPECT_EQ(ReadUntilClosed(newcomer.Get()).data, VERSION);
    SendAll(second.Get(), VERSION_REQUEST);
    EXPECT_EQ(ReadUntilClosed(second.Get()).data, VERSION);
}

TEST_F(VersionServerTest, StopClosesOpenClientsAndFreesThePort) {
    StartServer();
    UniqueFd waiting = ConnectClient(Port());
    // Taken before Stop, so the second server can ask for the same number.
    const uint16_t port = Port();
    server_->Stop();
    EXPECT_FALSE(server_->Running());
    EXPECT_TRUE(ReadUntilClosed(waiting.Get()).closed);

    VersionServerSettings settings;
    settings.bindAddress = "127.0.0.1";
    settings.port = port;
    settings.currentVersion = "2.0";
    VersionServer again(settings);
    again.Start();
    UniqueFd client = ConnectClient(port);
    SendAll(client.Get(), VERSION_REQUEST);
    EXPECT_EQ(ReadUntilClosed(client.Get()).data, "2.0");
}

TEST_F(VersionServerTest, RejectsUnusableSettings) {
    StartServer();
    // Empty, with a line break, 65 characters long, with a NUL inside, and with bytes outside
    // ASCII. The explicit length 4 keeps the NUL in the string.
    for (const std::string& version : {std::string(), std::string("1.0\n"), std::string(65, '1'),
                                       std::string("1.0\0", 4), std::string("1.\xc3\xa9")}) {
        VersionServerSettings settings;
        settings.port = 0;
        settings.currentVersion = version;
        // Construction stands outside EXPECT_THROW, so it must accept the bad settings; the
        // refusal belongs to Start.
        VersionServer server(settings);
        EXPECT_THROW(server.Start(), std::invalid_argument) << version;
    }
    VersionServerSettings taken;
    taken.bindAddress = "127.0.0.1";
    taken.port = Port();
    taken.currentVersion = "1.0";
    VersionServer clash(taken);
    EXPECT_THROW(clash.Start(), std::system_error);
    // Port 0 removes the clash, so that only the address can be the cause of the second error.
    taken.port = 0;
    taken.bindAddress = "not an address";
    VersionServer nowhere(taken);
    EXPECT_THROW(nowhere.Start(), std::system_error);
}

} // namespace
} // namespace moorwake::versionsvc
