// Plain blocking loopback sockets and a query runner for the version service's tests.
#pragma once

#include "versionsvc/UniqueFd.h"
#include "versionsvc/VersionQuery.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace moorwake::versionsvc::test {

// Every blocking call of these helpers gives up after this long, so a broken server fails a test, not hangs
// it.
inline constexpr int IO_GUARD_SECONDS = 5;

// A connected client on 127.0.0.1:port; fails the test when it cannot connect.
UniqueFd ConnectClient(uint16_t port);
void SendAll(int fd, std::string_view data);

struct ReadResult {
    std::string data;
    // The server closed (end of stream or reset); false when the guard ran out first.
    bool closed = false;
};
ReadResult ReadUntilClosed(int fd);

// A listening socket on 127.0.0.1 with a free port, never accepted from unless a test does.
UniqueFd ListenOnLoopback(int backlog, uint16_t& port);

struct QueryResult {
    bool answered = false;
    bool failed = false;
    std::string text;
};
// Runs one VersionQuery to its end (guarded) and reports which handler fired.
QueryResult RunQuery(const VersionQuerySettings& settings);

} // namespace moorwake::versionsvc::test
