// Runs one room server over an ENet host and logs its statistics line.
#include "netsvc/host/ServerHost.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "netsvc/server/RoomServer.h"

namespace moorwake::netsvc {
namespace {

// Drives one room server from a single loop: it polls at a paced rate, publishes a copy of the
// statistics at intervals and logs rates between two copies. The loop runs on the host's own
// thread between Start and Stop, or on the caller's thread through Run until its flag is set.
// Stats reads the published copy under a mutex, so other threads need not touch the running
// server.
constexpr int POLL_WAIT_MS = 1;
constexpr int64_t STATS_SNAPSHOT_MS = 100;

// Traffic counters become differences per second: bytesIn going from 1000 to 6000 in 2.5 seconds
// prints 2000 B/s. The other figures are printed as they stand in now. seconds must be above zero.
std::string RateLine(const ServerStats& now, const ServerStats& before, double seconds) {
    auto rate = [seconds](uint64_t a, uint64_t b) {
        return static_cast<uint64_t>(static_cast<double>(a - b) / seconds);
    };
    return "users " + std::to_string(now.connectedUsers) + ", rooms " + std::to_string(now.rooms) + ", in " +
           std::to_string(rate(now.transport.messagesIn, before.transport.messagesIn)) + " msg/s " +
           std::to_string(rate(now.transport.bytesIn, before.transport.bytesIn)) + " B/s, out " +
           std::to_string(rate(now.transport.messagesOut, before.transport.messagesOut)) + " msg/s " +
           std::to_string(rate(now.transport.bytesOut, before.transport.bytesOut)) + " B/s, datagrams in " +
           std::to_string(rate(now.transport.datagramsIn, before.transport.datagramsIn)) + "/s out " +
           std::to_string(rate(now.transport.datagramsOut, before.transport.datagramsOut)) +
           "/s, dropped peers " + std::to_string(now.violations) + ", sent to other workers " +
           std::to_string(now.redirects) + ", kept " + std::to_string(now.retainedBytes / 1024) +
           " KiB, budget refusals " + std::to_string(now.budgetRefusals) + ", connects refused " +
           std::to_string(now.transport.refusedConnects) + " half-open expired " +
           std::to_string(now.transport.expiredHalfOpen) + " evicted " +
           std::to_string(now.transport.evictedHalfOpen) + ", silent peers " +
           std::to_string(now.transport.silentPeers);
}

} // namespace

ServerHost::ServerHost(ServerHostOptions optionsIn) : options(std::move(optionsIn)) {
    // Filled in before the server is built, since the server is given the same log function.
    if (!options.log) options.log = [](const std::string& line) { spdlog::info("{}", line); };
    options.enet.maxPacketBytes =
        std::max(options.enet.maxPacketBytes, options.settings.wire.maxMessageBytes * 2);
    transport = std::make_unique<EnetServerTransport>(options.enet);
    // Read back from the transport, as the requested port may be 0 for any free one.
    port = transport->Port();
    server = std::make_unique<RoomServer>(*transport, options.settings, RoomServer::Clock{}, options.log,
                                          options.directory);
}

ServerHost::~ServerHost() {
    Stop();
}

void ServerHost::Start() {
    if (thread.joinable()) return;
    // Cleared before the thread starts, or a loop started after Stop would end at once.
    stopping = false;
    thread = std::thread([this] { Loop(stopping); });
}

// May be called again, as the destructor does, because only a joinable thread is joined. It
// returns after the loop's goodbye polls. Run watches its own flag and is not ended by this.
void ServerHost::Stop() {
    stopping = true;
    if (thread.joinable()) thread.join();
}

void ServerHost::Run(const std::atomic<bool>& stop) {
    Loop(stop);
}

void ServerHost::Loop(const std::atomic<bool>& stop) {
    using Clock = std::chrono::steady_clock;
    auto nextSnapshot = Clock::now();
    auto lastLine = Clock::now();
    ServerStats lastLineStats = server->Stats();
    const auto tick = std::chrono::microseconds(options.serviceIntervalUs);
    while (!stop) {
        const auto started = Clock::now();
        server->Poll(POLL_WAIT_MS);
        // Every ENet service call walks all of the host's peer slots, so under load the calls are spaced to
        // one per tick; each call then takes in everything that arrived meanwhile.
        if (Clock::now() < started + tick) std::this_thread::sleep_until(started + tick);
        const auto now = Clock::now();
        if (now < nextSnapshot) continue;
        nextSnapshot = now + std::chrono::milliseconds(STATS_SNAPSHOT_MS);
        const ServerStats current = server->Stats();
        {
            // Covers only the copy, so a caller of Stats never waits for a poll.
            std::lock_guard lock(statsMutex);
            stats = current;
        }
        if (options.statsIntervalMs > 0 &&
            now - lastLine >= std::chrono::milliseconds(options.statsIntervalMs)) {
            // The line is considered only at snapshots and can come late, so rates use the
            // measured time, not the configured interval.
            const double seconds = std::chrono::duration<double>(now - lastLine).count();
            options.log(RateLine(current, lastLineStats, seconds));
            lastLine = now;
            lastLineStats = current;
        }
    }
    server->Shutdown();
    // Give the goodbye messages a moment to leave before the socket closes.
    for (int i = 0; i < 5; ++i)
        server->Poll(1);
}

ServerStats ServerHost::Stats() const {
    std::lock_guard lock(statsMutex);
    return stats;
}

} // namespace moorwake::netsvc
