// moorwake-loadgen: loads a room server with rooms of headless clients and reports relay latency and
// throughput.
#include <cstdio>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "LoadRun.h"
#include "cli/CommandLine.h"
#include "cli/CommonFlags.h"

int main(int argc, char** argv) {
    using namespace moorwake::netsvc::load;
    namespace cli = moorwake::apps;
    const std::string program = "moorwake-loadgen";
    LoadOptions options;
    CLI::App app{"Moorwake room server load generator"};
    app.add_option("--host", options.host, "server address");
    std::string ports = "20100";
    app.add_option("--port", ports, "server port, or comma-separated ports of several workers");
    app.add_option("--rooms", options.rooms, "rooms")->check(CLI::PositiveNumber);
    app.add_option("--clients-per-room", options.clientsPerRoom, "clients in each room")
        ->check(CLI::Range(1, 16));
    app.add_option("--warmup", options.warmupSeconds, "seconds before measuring");
    app.add_option("--duration", options.durationSeconds, "seconds measured");
    app.add_option("--state-rate", options.stateRate, "state messages per client per second")
        ->check(CLI::PositiveNumber);
    app.add_option("--call-rate", options.callRate, "calls per client per second");
    app.add_option("--threads", options.threads, "client threads")->check(CLI::Range(1, 256));
    app.add_option("--server-pid", options.serverPid, "the server's process id, for its CPU and memory");
    app.add_option("--hostile", options.hostileClients,
                   "extra clients sending malformed and oversized packets");
    app.add_option("--hostile-rate", options.hostileRate, "bad packets per hostile client per second")
        ->check(CLI::PositiveNumber);
    app.add_flag(
        "--polite", options.politeChurn,
        "the --hostile clients send a well-formed call and leave on their own instead of misbehaving");
    app.add_option("--connects-per-second", options.connectsPerSecond, "pace of the initial connects")
        ->check(CLI::PositiveNumber);
    app.add_option("--connect-timeout", options.connectTimeoutSeconds,
                   "seconds the clients have to reach their rooms before the run gives up")
        ->check(CLI::PositiveNumber);
    const cli::CommonFlags common(app, program);
    if (const auto stop = cli::ParseCommandLine(app, program, argc, argv)) return *stop;
    spdlog::set_level(common.LogLevel(spdlog::default_logger()->name()));
    options.ports.clear();
    std::stringstream list(ports);
    for (std::string item; std::getline(list, item, ',');) {
        const auto port = cli::ParsePort(item);
        if (!port) return cli::UsageError(program, "--port: '" + item + "' is not a port from 1 to 65535");
        options.ports.push_back(*port);
    }
    if (options.ports.empty()) return cli::UsageError(program, "--port: no port given");
    const LoadReport report = RunLoad(options);
    if (report.clientsInRoom == 0 && report.errors > 0) {
        const std::string first = report.errorSamples.empty() ? "" : " (" + report.errorSamples.front() + ")";
        cli::PrintError(program, "no client reached a room at " + options.host + ":" + ports + first);
        return cli::EXIT_FAILED;
    }
    std::fputs(FormatReport(options, report).c_str(), stdout);
    return report.clientsInRoom == options.rooms * options.clientsPerRoom && report.errors == 0
               ? cli::EXIT_OK
               : cli::EXIT_FAILED;
}
