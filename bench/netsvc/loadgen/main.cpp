// moorwake-loadgen: loads a room server with rooms of headless clients and reports relay latency and
// throughput.
#include <cstdio>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "LoadRun.h"

int main(int argc, char** argv) {
    using namespace moorwake::netsvc::load;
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
    app.add_option("--connects-per-second", options.connectsPerSecond, "pace of the initial connects");
    CLI11_PARSE(app, argc, argv);
    options.ports.clear();
    std::stringstream list(ports);
    for (std::string item; std::getline(list, item, ',');)
        if (!item.empty()) options.ports.push_back(static_cast<uint16_t>(std::stoi(item)));
    if (options.ports.empty()) return 2;
    const LoadReport report = RunLoad(options);
    std::fputs(FormatReport(options, report).c_str(), stdout);
    return report.clientsInRoom == options.rooms * options.clientsPerRoom && report.errors == 0 ? 0 : 1;
}
