// TCP server that answers the client's version check with the current client version.
#pragma once

#include "versionsvc/VersionProtocol.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace spdlog {
class logger;
}

namespace moorwake::versionsvc {

struct VersionServerSettings {
    std::string bindAddress = "0.0.0.0";
    // 0 lets the system pick a free port; Port() tells which after Start().
    uint16_t port = DEFAULT_VERSION_PORT;
    // Printable ASCII, at most MAX_VERSION_TEXT characters: it goes on the wire as is.
    std::string currentVersion;
    // A client that neither sends nor takes data for this long is closed.
    std::chrono::milliseconds idleTimeout = DEFAULT_VERSION_TIMEOUT;
    // Past this many open clients the least recently active one is closed to admit a new one. Kept below the
    // usual limit of 1024 descriptors a process, so the cap acts before the system's limit does.
    size_t maxConnections = 512;
    // Optional; connection-level events go to debug, trouble to warn.
    std::shared_ptr<spdlog::logger> logger;
};

// One epoll loop with non-blocking sockets on a thread of its own, so the game client can embed it and the
// standalone program can run it while its main thread waits for a stop signal. Start and Stop are called
// from the owning thread only.
class VersionServer {
  public:
    static constexpr size_t MAX_VERSION_TEXT = 64;

    explicit VersionServer(VersionServerSettings settings);
    ~VersionServer();
    VersionServer(const VersionServer&) = delete;
    VersionServer& operator=(const VersionServer&) = delete;

    // Binds, listens and starts the loop. Throws std::invalid_argument for unusable settings and
    // std::system_error when the socket cannot be set up (address in use, bad bind address).
    void Start();
    // Closes every client and the listening socket; safe to call twice or before Start.
    void Stop();
    bool Running() const { return loop.joinable(); }
    uint16_t Port() const { return boundPort; }

  private:
    class Loop;

    VersionServerSettings settings;
    uint16_t boundPort = 0;
    std::unique_ptr<Loop> state;
    std::thread loop;
};

} // namespace moorwake::versionsvc
