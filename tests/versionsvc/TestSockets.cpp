// Loopback client helpers with receive/send guards, and a blocking wrapper around VersionQuery.
#include "TestSockets.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace moorwake::versionsvc::test {

namespace {
// Gives tests blocking IPv4 sockets on the loopback address and a blocking form of the
// callback-based query. ListenOnLoopback reports the port the kernel picked, which a client or
// query then connects to. SendAll and ReadUntilClosed take a bare descriptor and neither close it
// nor set a time-out: they rely on the guards ConnectClient put on the socket. RunQuery uses none
// of these sockets and has its own time limit.
sockaddr_in Loopback(uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}
} // namespace

UniqueFd ConnectClient(uint16_t port) {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    EXPECT_TRUE(fd.Valid());
    // Set before connecting, since on Linux the send time-out bounds connect as well. When a guard
    // runs out, recv or send returns -1 with EAGAIN.
    timeval guard{IO_GUARD_SECONDS, 0};
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &guard, sizeof guard);
    const sockaddr_in addr = Loopback(port);
    EXPECT_EQ(::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << errno;
    return fd;
}

void SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE
        // and end the test process. A send may take only part of the data, hence the loop.
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // The server may already have dropped a misbehaving client; the caller checks what it sees.
            return;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
}

ReadResult ReadUntilClosed(int fd) {
    ReadResult result;
    char buffer[256];
    while (true) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            result.data.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // errno counts only when n is negative. A guard that ran out leaves EAGAIN, so closed
        // stays false, and the data read so far is returned either way.
        result.closed = n == 0 || errno == ECONNRESET;
        return result;
    }
}

UniqueFd ListenOnLoopback(int backlog, uint16_t& port) {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Port 0 lets the kernel choose a free port; getsockname then overwrites addr with the real
    // one.
    sockaddr_in addr = Loopback(0);
    EXPECT_EQ(::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(fd.Get(), backlog), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

QueryResult RunQuery(const VersionQuerySettings& settings) {
    // Declared before the query so that it is destroyed after it: the handlers hold it by
    // reference, also on the early return below. A second set_value would throw, so one query may
    // report only once.
    std::promise<QueryResult> done;
    auto future = done.get_future();
    VersionQuery query(
        settings,
        [&](std::string answer) {
            done.set_value({true, false, std::move(answer)});
        },
        [&](std::string reason) {
            done.set_value({false, true, std::move(reason)});
        });
    // Generous next to every time-out the tests set; it only stops a hung query from hanging the suite.
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the query reported nothing";
        // Both flags stay false, so a test that asserts either answered or failed stops here too.
        return {};
    }
    return future.get();
}

} // namespace moorwake::versionsvc::test
