// moorwake-account-server: accounts, sign-in, cloud saves, analytics and the balancing page over HTTP, until
// SIGINT or SIGTERM. Plain HTTP: put a reverse proxy in front for TLS.
#include "accountsvc/AccountServer.h"
#include "cli/CommandLine.h"
#include "cli/CommonFlags.h"
#include "cli/StopSignals.h"

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <pthread.h>

int main(int argc, char** argv) {
    namespace as = moorwake::accountsvc;
    namespace cli = moorwake::apps;
    const std::string program = "moorwake-account-server";
    CLI::App app{"Accounts, cloud saves and analytics of Moorwake, over HTTP and JSON"};
    as::AccountServerSettings settings;
    settings.store.dataDir = "account-data";
    int sessionDays = 30;
    int hashMemoryMb = static_cast<int>(settings.service.hashCost.memLimitBytes >> 20);
    int hashOps = static_cast<int>(settings.service.hashCost.opsLimit);
    bool quiet = false;
    bool verbose = false;
    app.add_option("--port", settings.port, "TCP port (0 picks a free one)")->capture_default_str();
    app.add_option("--bind", settings.bindAddress, "numeric address to listen on (0.0.0.0: every interface)")
        ->capture_default_str();
    app.add_option("--data-dir", settings.store.dataDir, "folder of the SQLite database")
        ->capture_default_str();
    app.add_option("--database", settings.store.database,
                   "postgresql://USER@HOST:PORT/DB to share one database between servers (default: SQLite)");
    app.add_option("--threads", settings.threads, "requests served at once")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--session-days", sessionDays, "days a sign-in lasts")
        ->check(CLI::Range(1, 365))
        ->capture_default_str();
    app.add_option("--hash-memory-mb", hashMemoryMb, "memory of one password hash")
        ->check(CLI::Range(8, 4096))
        ->capture_default_str();
    app.add_option("--hash-ops", hashOps, "passes of one password hash")
        ->check(CLI::Range(1, 20))
        ->capture_default_str();
    app.add_option("--balancing-days", settings.service.balancingDays, "days the balancing page shows")
        ->check(CLI::Range(1, 365))
        ->capture_default_str();
    app.add_flag("-q,--quiet", quiet, "log errors only (as --log-level error)");
    app.add_flag("-v,--verbose", verbose, "log more (as --log-level debug)");
    const cli::CommonFlags common(app, program);
    if (const auto stop = cli::ParseCommandLine(app, program, argc, argv)) return *stop;
    settings.service.sessionLifetimeMs = static_cast<int64_t>(sessionDays) * 24 * 3600 * 1000;
    settings.service.hashCost.memLimitBytes = static_cast<size_t>(hashMemoryMb) << 20;
    settings.service.hashCost.opsLimit = static_cast<unsigned long long>(hashOps);

    auto logger = spdlog::stdout_color_mt("account-server");
    // --log-level, then -q or -v, then SPDLOG_LEVEL.
    auto level = common.LogLevel(logger->name());
    if (!common.LogLevelGiven() && (quiet || verbose))
        level = quiet ? spdlog::level::err : spdlog::level::debug;
    logger->set_level(level);
    logger->flush_on(spdlog::level::debug);
    settings.service.logger = logger;

    // Blocked before the server's threads start, so they inherit the mask and only the wait below sees them.
    const sigset_t stopSignals = cli::BlockStopSignals();

    as::AccountServer server(settings);
    try {
        server.Start();
    } catch (const std::exception& error) {
        cli::PrintError(program, std::string("cannot start: ") + error.what());
        return cli::EXIT_FAILED;
    }
    // Printed whatever the log level: scripts and tests that pass --port 0 learn the port from it. The
    // database's URL may hold a password, so only its kind is named.
    std::printf("moorwake-account-server listening on %s:%u (%s, schema %d)\n", settings.bindAddress.c_str(),
                static_cast<unsigned>(server.Port()), server.Store().Kind().c_str(),
                server.Store().SchemaVersion());
    std::fflush(stdout);
    const int received = cli::WaitForStopSignal(stopSignals);
    logger->info("stopping on signal {}", received);
    server.Stop();
    return cli::EXIT_OK;
}
