// moorwake-version-server: answers the game client's version check until SIGINT, SIGTERM or SIGHUP.
#include "cli/CommandLine.h"
#include "cli/CommonFlags.h"
#include "cli/StopSignals.h"
#include "versionsvc/VersionServer.h"

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <pthread.h>

int main(int argc, char** argv) {
    namespace vs = moorwake::versionsvc;
    namespace cli = moorwake::apps;
    const std::string program = "moorwake-version-server";
    CLI::App app{"Answers the Moorwake client's version check over TCP"};
    vs::VersionServerSettings settings;
    long long idleMs = settings.idleTimeout.count();
    bool quiet = false;
    bool verbose = false;
    app.add_option("--current", settings.currentVersion, "Current client version, e.g. 1.0.12")->required();
    app.add_option("--port", settings.port, "TCP port (0 picks a free one)")->capture_default_str();
    app.add_option("--bind", settings.bindAddress, "Numeric address to listen on")->capture_default_str();
    app.add_option("--idle-timeout-ms", idleMs, "Close a client silent for this long")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--max-connections", settings.maxConnections, "Open clients at most")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_flag("-q,--quiet", quiet, "Log errors only (as --log-level error)");
    app.add_flag("-v,--verbose", verbose, "Log every connection (as --log-level debug)");
    const cli::CommonFlags common(app, program);
    if (const auto stop = cli::ParseCommandLine(app, program, argc, argv)) return *stop;
    settings.idleTimeout = std::chrono::milliseconds(idleMs);

    auto logger = spdlog::stdout_color_mt("version-server");
    // --log-level, then -q or -v, then SPDLOG_LEVEL.
    auto level = common.LogLevel(logger->name());
    if (!common.LogLevelGiven() && (quiet || verbose))
        level = quiet ? spdlog::level::err : spdlog::level::debug;
    logger->set_level(level);
    logger->flush_on(spdlog::level::debug);
    settings.logger = logger;

    // Blocked before the loop's thread starts, so it inherits the mask and only sigwait below sees them.
    const sigset_t stopSignals = cli::BlockStopSignals();

    vs::VersionServer server(settings);
    try {
        server.Start();
    } catch (const std::exception& error) {
        cli::PrintError(program, std::string("cannot start: ") + error.what());
        return cli::EXIT_FAILED;
    }
    // Printed whatever the log level: scripts and tests that pass --port 0 learn the port from it.
    std::printf("moorwake-version-server listening on %s:%u, answering %s\n", settings.bindAddress.c_str(),
                static_cast<unsigned>(server.Port()), settings.currentVersion.c_str());
    std::fflush(stdout);
    const int received = cli::WaitForStopSignal(stopSignals);
    logger->info("stopping on signal {}", received);
    server.Stop();
    return cli::EXIT_OK;
}
