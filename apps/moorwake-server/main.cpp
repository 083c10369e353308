// moorwake-server: the room server program; flags and wiring only.
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "cli/CommandLine.h"
#include "cli/CommonFlags.h"
#include "cli/StopSignals.h"
#include "netsvc/host/ServerHost.h"
#include "netsvc/redis/RedisRoomDirectory.h"
#include "netsvc/redis/RedisUrl.h"
#include "netsvc/server/InProcessRoomDirectory.h"

namespace {

// Runs one ServerHost per worker, set up from the command-line flags, until SIGINT or SIGTERM
// arrives. The flags fill a ServerSettings and some locals, main checks what no single flag's
// check can see, and every host then gets a copy of the same settings and a pointer to one shared
// room directory. The stop signals are blocked before the first host is made, all hosts are
// constructed before any is started, and the main thread then sleeps in sigwait until it is time
// to stop them.
std::vector<std::string> SplitRegions(const std::string& text) {
    std::vector<std::string> regions;
    std::stringstream in(text);
    // Empty items are dropped, so "asia,,eu," gives asia and eu, while "," gives no region at all,
    // which main refuses after parsing.
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) regions.push_back(item);
    return regions;
}

} // namespace

int main(int argc, char** argv) {
    using namespace moorwake::netsvc;
    namespace cli = moorwake::apps;
    const std::string program = "moorwake-server";
    CLI::App app{"Moorwake room server"};
    int port = 20100;
    std::string bind = "0.0.0.0";
    std::string regions = "asia,eu,ru,kr,usw";
    int workers = 1;
    double statsSeconds = 10.0;
    ServerSettings settings;
    int maxPlayers = settings.maxPlayersPerRoom;
    app.add_option("--port", port, "UDP port of the first worker (0 picks free ports)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--bind", bind, "address to listen on");
    app.add_option("--regions", regions, "comma-separated regions; the first is the best region");
    app.add_option("--workers", workers, "server cores: one ENet host per worker, on consecutive ports")
        ->check(CLI::Range(1, 64));
    app.add_option("--max-users", settings.maxUsers, "concurrent users per worker");
    app.add_option("--max-rooms", settings.maxRooms, "rooms per worker");
    app.add_option("--max-players", maxPlayers, "largest room capacity")->check(CLI::Range(1, 255));
    app.add_option("--max-message-bytes", settings.wire.maxMessageBytes, "larger messages drop their peer");
    app.add_option("--max-text-bytes", settings.wire.maxTextBytes, "longest text value");
    app.add_option("--ops-per-second", settings.operationsPerSecond,
                   "reliable operations per peer per second");
    app.add_option("--ops-burst", settings.operationBurst, "burst of reliable operations per peer");
    app.add_option("--states-per-second", settings.statesPerSecond, "state messages per peer per second");
    app.add_option("--max-properties", settings.maxPropertiesPerPlayer, "properties per player");
    app.add_option("--max-buffered-per-room", settings.maxBufferedPerRoom,
                   "buffered calls and objects per room");
    app.add_option("--max-buffered-per-player", settings.maxBufferedPerPlayer, "buffered calls per player");
    app.add_option("--max-objects-per-player", settings.maxObjectsPerPlayer, "networked objects per player");
    std::size_t roomBudgetKib = settings.roomBudgetBytes / 1024;
    std::size_t workerBudgetMib = settings.workerBudgetBytes / (1024 * 1024);
    app.add_option("--room-budget-kib", roomBudgetKib,
                   "memory a room keeps for its players (buffered calls, objects, properties), KiB")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--worker-budget-mib", workerBudgetMib,
                   "memory a worker keeps for all its rooms and peers, MiB; beyond it operations are refused")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    EnetServerOptions enetDefaults;
    uint32_t peerTimeoutMs = enetDefaults.peerTimeoutMs;
    app.add_option("--peer-timeout-ms", peerTimeoutMs, "a peer not heard from for this long is gone")
        ->capture_default_str()
        ->check(CLI::Range(200, 60000));
    std::size_t maxPeersPerAddress = enetDefaults.maxPeersPerAddress;
    app.add_option("--max-peers-per-address", maxPeersPerAddress,
                   "connections one address may hold, half-open ones included (0: any; 127.0.0.1 is exempt)")
        ->capture_default_str();
    uint32_t halfOpenTimeoutMs = enetDefaults.halfOpenTimeoutMs;
    app.add_option("--half-open-timeout-ms", halfOpenTimeoutMs,
                   "a connect not completed in this time gives its slot back")
        ->capture_default_str()
        ->check(CLI::Range(100, 60000));
    app.add_option("--rebalance-slack", settings.rebalanceSlackUsers,
                   "users a worker may have above the least loaded one before it sends new users there");
    app.add_option("--inactive-keep-ms", settings.inactiveKeepMs,
                   "how long a left or lost player keeps its place");
    app.add_option("--stats-interval", statsSeconds, "seconds between statistics lines (0: none)");
    app.add_option(
           "--bundle-tick-ms", settings.bundleTickMs,
           "messages to each player wait up to this long and leave bundled in one datagram (0: at once, "
           "the default)")
        ->capture_default_str()
        ->check(CLI::Range(0, 50));
    int64_t serviceIntervalUs = 1000;
    app.add_option("--service-interval-us", serviceIntervalUs, "shortest time between two network services");
    std::string directoryUrl;
    app.add_option("--directory", directoryUrl,
                   "redis://HOST:PORT: share the listing of rooms with the other servers of a deployment "
                   "(default: this process keeps its own)");
    std::string publicAddress;
    app.add_option(
        "--public-address", publicAddress,
        "with --directory: the host players reach this server at, sent to them by the other servers");
    int maxPeers = 4095;
    app.add_option("--max-peers", maxPeers, "ENet peer slots per worker (at most 4095)")
        ->check(CLI::Range(1, 4095));
    const cli::CommonFlags common(app, program);
    if (const auto stop = cli::ParseCommandLine(app, program, argc, argv)) return *stop;
    spdlog::set_level(common.LogLevel(spdlog::default_logger()->name()));
    settings.regions = SplitRegions(regions);
    settings.maxPlayersPerRoom = static_cast<uint8_t>(maxPlayers);
    settings.roomBudgetBytes = roomBudgetKib * 1024;
    settings.workerBudgetBytes = workerBudgetMib * 1024 * 1024;
    if (settings.regions.empty()) return cli::UsageError(program, "--regions: no region given");
    if (port != 0 && port + workers - 1 > 65535)
        return cli::UsageError(program, "--port: the workers' ports would pass 65535");
    std::optional<RedisAddress> redis;
    if (!directoryUrl.empty()) {
        std::string error;
        redis = ParseRedisUrl(directoryUrl, error);
        if (!redis) return cli::UsageError(program, "--directory: " + error);
        if (publicAddress.empty())
            return cli::UsageError(program, "--directory needs --public-address, the host players reach this "
                                            "server at");
        if (publicAddress.find_first_of(" /:\t") != std::string::npos || publicAddress.size() > 64)
            return cli::UsageError(program, "--public-address: '" + publicAddress + "' is not a host");
        if (port == 0) return cli::UsageError(program, "--directory needs a fixed --port");
        settings.publicAddress = publicAddress;
    } else if (!publicAddress.empty()) {
        return cli::UsageError(program, "--public-address is only for a server with --directory");
    }

    // Blocked before any worker starts; a closed terminal (SIGHUP) stops the server as cleanly as SIGTERM.
    const sigset_t signals = cli::BlockStopSignals();

    std::unique_ptr<RoomDirectory> directory;
    if (redis) {
        RedisDirectoryOptions options;
        options.address = *redis;
        // Unique for as long as the deployment runs: the server's address, its first port and the start time.
        options.serverId = publicAddress + ":" + std::to_string(port) + "@" +
                           std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
        options.log = [](const std::string& line) { spdlog::warn("directory: {}", line); };
        try {
            directory = std::make_unique<RedisRoomDirectory>(std::move(options));
        } catch (const std::exception& e) {
            cli::PrintError(program, e.what());
            return cli::EXIT_FAILED;
        }
        spdlog::info("rooms listed in Redis at {} as {}", redis->Text(), publicAddress);
    } else {
        directory = std::make_unique<InProcessRoomDirectory>();
    }
    std::vector<std::unique_ptr<ServerHost>> hosts;
    try {
        for (int i = 0; i < workers; ++i) {
            ServerHostOptions options;
            options.enet.bindAddress = bind;
            options.enet.port = port == 0 ? 0 : static_cast<uint16_t>(port + i);
            options.settings = settings;
            options.statsIntervalMs = static_cast<int64_t>(statsSeconds * 1000.0);
            options.serviceIntervalUs = serviceIntervalUs;
            options.enet.maxPeers = static_cast<std::size_t>(maxPeers);
            options.enet.peerTimeoutMs = peerTimeoutMs;
            options.enet.maxPeersPerAddress = maxPeersPerAddress;
            options.enet.halfOpenTimeoutMs = halfOpenTimeoutMs;
            options.directory = directory.get();
            const std::string tag = "worker " + std::to_string(i) + ": ";
            options.log = [tag](const std::string& line) { spdlog::info("{}{}", tag, line); };
            hosts.push_back(std::make_unique<ServerHost>(std::move(options)));
        }
    } catch (const std::exception& e) {
        cli::PrintError(program, std::string("cannot start: ") + e.what());
        return cli::EXIT_FAILED;
    }
    for (auto& host : hosts) {
        std::printf("moorwake-server listening on UDP %s:%u\n", bind.c_str(),
                    static_cast<unsigned>(host->Port()));
        host->Start();
    }
    std::fflush(stdout);

    const int received = cli::WaitForStopSignal(signals);
    spdlog::info("signal {}: shutting down", received);
    for (auto& host : hosts)
        host->Stop();
    return cli::EXIT_OK;
}
