// The client's version query against the real server, a hand-made server, and servers that misbehave.
#include "TestSockets.h"

#include "versionsvc/VersionCompare.h"
#include "versionsvc/VersionQuery.h"
#include "versionsvc/VersionServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace moorwake::versionsvc {
namespace {

using namespace std::chrono_literals;
using test::ListenOnLoopback;
using test::RunQuery;

VersionQuerySettings Loopback(uint16_t port) {
    VersionQuerySettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    return settings;
}

std::unique_ptr<VersionServer> StartServer(const std::string& version) {
    VersionServerSettings settings;
    settings.bindAddress = "127.0.0.1";
    settings.port = 0;
    settings.currentVersion = version;
    auto server = std::make_unique<VersionServer>(settings);
    server->Start();
    return server;
}

// Waits (guarded) for one connection on a listener and returns it.
UniqueFd AcceptOne(int listener) {
    pollfd ready{listener, POLLIN, 0};
    if (::poll(&ready, 1, test::IO_GUARD_SECONDS * 1000) != 1) {
        ADD_FAILURE() << "nobody connected";
        return UniqueFd();
    }
    return UniqueFd(::accept(listener, nullptr, nullptr));
}

TEST(VersionQueryTest, ReceivesTheRealServersAnswer) {
    auto server = StartServer("1.0.12");
    const auto result = RunQuery(Loopback(server->Port()));
    ASSERT_TRUE(result.answered) << result.text;
    EXPECT_EQ(result.text, "1.0.12");
    EXPECT_EQ(Evaluate("1.0.12", result.text), VersionCheckOutcome::Current);
}

TEST(VersionQueryTest, ResolvesHostNames) {
    auto server = StartServer("2.0");
    VersionQuerySettings settings = Loopback(server->Port());
    settings.host = "localhost";
    const auto result = RunQuery(settings);
    ASSERT_TRUE(result.answered) << result.text;
    EXPECT_EQ(result.text, "2.0");
    EXPECT_EQ(Evaluate("1.9.9", result.text), VersionCheckOutcome::NewerAvailable);
}

struct DecodeCase {
    std::string sent;
    std::string decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.decoded);
}

class VersionQueryDecodeTest : public testing::TestWithParam<DecodeCase> {};

// A server written by hand answers with exact bytes, as an older or foreign server might.
TEST_P(VersionQueryDecodeTest, StripsOnlyNulsFromBothEnds) {
    uint16_t port = 0;
    UniqueFd listener = ListenOnLoopback(4, port);
    std::string request;
    std::thread fake([&] {
        UniqueFd peer = AcceptOne(listener.Get());
        char buffer[VERSION_REQUEST.size()];
        while (peer.Valid() && request.size() < VERSION_REQUEST.size()) {
            const ssize_t n = ::recv(peer.Get(), buffer, VERSION_REQUEST.size() - request.size(), 0);
            if (n <= 0) {
                break;
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        test::SendAll(peer.Get(), GetParam().sent);
    });
    const auto result = RunQuery(Loopback(port));
    fake.join();
    EXPECT_EQ(request, VERSION_REQUEST);
    ASSERT_TRUE(result.answered) << result.text;
    EXPECT_EQ(result.text, GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, VersionQueryDecodeTest,
    testing::Values(DecodeCase{"1.0.12" + std::string(4000, '\0'), "1.0.12"},
                    DecodeCase{std::string(3, '\0') + " 1.0.12\r\n" + std::string(2, '\0'), " 1.0.12\r\n"},
                    DecodeCase{std::string("1.0\0x\0", 6), std::string("1.0\0x", 5)},
                    DecodeCase{"\xff"
                               "1.0\x80",
                               "?1.0?"}));

TEST(VersionQueryTest, FailsWhenNothingListens) {
    // Bound but not listening: the port stays ours and every connect to it is refused.
    UniqueFd holder(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(holder.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(holder.Get(), reinterpret_cast<sockaddr*>(&addr), &len);
    const auto result = RunQuery(Loopback(ntohs(addr.sin_port)));
    ASSERT_TRUE(result.failed);
    EXPECT_NE(result.text.find("refused"), std::string::npos) << result.text;
}

TEST(VersionQueryTest, FailsAfterTheReceiveTimeoutWhenTheServerNeverAnswers) {
    uint16_t port = 0;
    // The kernel completes the handshake into the backlog; nobody ever accepts or writes.
    UniqueFd listener = ListenOnLoopback(4, port);
    VersionQuerySettings settings = Loopback(port);
    settings.receiveTimeout = 200ms;
    const auto result = RunQuery(settings);
    ASSERT_TRUE(result.failed);
    EXPECT_NE(result.text.find("receive timed out"), std::string::npos) << result.text;
}

TEST(VersionQueryTest, FailsWhenTheServerClosesWithoutAnswering) {
    uint16_t port = 0;
    UniqueFd listener = ListenOnLoopback(4, port);
    std::thread rude([&] {
        UniqueFd peer = AcceptOne(listener.Get());
        ::shutdown(peer.Get(), SHUT_WR);
        char buffer[VERSION_REQUEST.size()];
        // Reads the request first, so closing sends an orderly end of stream rather than a reset.
        [[maybe_unused]] const ssize_t n = ::recv(peer.Get(), buffer, sizeof buffer, MSG_WAITALL);
    });
    const auto result = RunQuery(Loopback(port));
    rude.join();
    ASSERT_TRUE(result.failed);
    EXPECT_NE(result.text.find("without answering"), std::string::npos) << result.text;
}

// A listener whose backlog is full drops further handshakes, so a connect to it hangs like one to a host
// that has vanished. The fillers stay open for as long as the returned vector lives.
std::vector<UniqueFd> FillBacklog(uint16_t port) {
    std::vector<UniqueFd> fillers;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 16; ++i) {
        UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
        pollfd done{fd.Get(), POLLOUT, 0};
        const bool connected = ::poll(&done, 1, 200) == 1;
        fillers.push_back(std::move(fd));
        if (!connected) {
            return fillers;
        }
    }
    ADD_FAILURE() << "the backlog never filled";
    return fillers;
}

TEST(VersionQueryTest, ConnectToAHostThatNeverRespondsIsBoundedByTheConnectTimeout) {
    uint16_t port = 0;
    UniqueFd listener = ListenOnLoopback(0, port);
    const auto fillers = FillBacklog(port);
    VersionQuerySettings settings = Loopback(port);
    settings.connectTimeout = 200ms;
    const auto result = RunQuery(settings);
    ASSERT_TRUE(result.failed);
    EXPECT_NE(result.text.find("connect to 127.0.0.1:" + std::to_string(port) + " timed out"),
              std::string::npos)
        << result.text;
}

// Destroying a query mid-wait must cancel it: with the full 10 s time-outs, a query that merely ran on
// would report a time-out before its destructor returned.
TEST(VersionQueryTest, DestroyingAPendingQueryCancelsItWithoutCallingAHandler) {
    uint16_t port = 0;
    UniqueFd silent = ListenOnLoopback(4, port);
    uint16_t blackHolePort = 0;
    UniqueFd blackHole = ListenOnLoopback(0, blackHolePort);
    const auto fillers = FillBacklog(blackHolePort);
    for (const uint16_t target : {port, blackHolePort}) {
        std::atomic<int> calls = 0;
        {
            // Declared before the query so the accepted end outlives it: closing it would answer the query.
            UniqueFd peer;
            VersionQuery query(
                Loopback(target), [&](std::string) { ++calls; }, [&](std::string) { ++calls; });
            if (target == blackHolePort) {
                // Gives the worker time to reach its connect wait; cancelling earlier would pass as well.
                std::this_thread::sleep_for(50ms);
            } else {
                // Accepting proves the query got past its connect and now waits for the answer.
                peer = AcceptOne(silent.Get());
                EXPECT_TRUE(peer.Valid());
            }
        }
        EXPECT_EQ(calls.load(), 0) << "port " << target;
    }
}

TEST(VersionQueryTest, AHandlerMayDestroyItsOwnQuery) {
    auto server = StartServer("1.0.0");
    // Shared with the handler, which still holds it while its thread winds down after the test has moved on.
    auto done = std::make_shared<std::promise<std::string>>();
    auto future = done->get_future();
    std::unique_ptr<VersionQuery> query;
    std::mutex guard;
    {
        // Held until query is assigned, so the handler cannot run ahead of the assignment.
        std::lock_guard lock(guard);
        query = std::make_unique<VersionQuery>(
            Loopback(server->Port()),
            [&guard, &query, done](std::string answer) {
                {
                    std::lock_guard inner(guard);
                    query.reset();
                }
                done->set_value(std::move(answer));
            },
            [done](std::string reason) { done->set_value("failed: " + reason); });
    }
    ASSERT_EQ(future.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(future.get(), "1.0.0");
}

} // namespace
} // namespace moorwake::versionsvc
