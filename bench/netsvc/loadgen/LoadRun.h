// One load run: rooms of headless clients over real ENet sockets, streaming state and sending calls like a
// match.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace moorwake::netsvc::load {

struct LoadOptions {
    std::string host = "127.0.0.1";
    std::vector<uint16_t> ports{20100}; // one per server worker; rooms are spread over them
    int rooms = 10;
    int clientsPerRoom = 6;
    double warmupSeconds = 3.0;
    double durationSeconds = 10.0;
    double stateRate = 8.0; // per client per second
    double callRate = 1.0;  // per client per second
    int threads = 4;
    int serverPid = 0;        // for the server's CPU and memory; 0: not reported
    int hostileClients = 0;   // extra clients sending malformed and oversized packets
    double hostileRate = 5.0; // bad packets per hostile client per second
    // Extra well-formed clients that come and go at the hostile clients' rate: the same churn without the
    // malice.
    bool politeChurn = false;
    int connectsPerSecond = 2000;
    double connectTimeoutSeconds = 60.0;
};

struct LoadReport {
    int clients = 0;
    int clientsInRoom = 0;
    uint64_t stateSamples = 0;
    double stateP50Ms = 0, stateP99Ms = 0, stateMaxMs = 0;
    uint64_t callSamples = 0;
    double callP50Ms = 0, callP99Ms = 0, callMaxMs = 0;
    // Messages count one by one, bundled or not; datagrams are what crossed the wire.
    double serverMessagesInPerSecond = 0, serverMessagesOutPerSecond = 0;
    double serverBytesInPerSecond = 0, serverBytesOutPerSecond = 0;
    double serverDatagramsInPerSecond = 0, serverDatagramsOutPerSecond = 0;
    double loadgenCores = 0;            // the load generator's own CPU over the window, in cores
    double loadgenWakeupsPerSecond = 0; // returns from waiting on the sockets, all threads
    uint64_t errors = 0;                // unexpected disconnects and refusals among the well-formed clients
    std::vector<std::string> errorSamples;
    uint64_t hostilePackets = 0;
    uint64_t hostileDrops = 0; // times the server dropped a hostile client
    bool serverMeasured = false;
    double serverCpuPercent = 0; // of one core
    double serverRssMb = 0;
    double serverBaselineRssMb = 0;
    double serverKbPerUser = 0;
};

LoadReport RunLoad(const LoadOptions& options);
std::string FormatReport(const LoadOptions& options, const LoadReport& report);

} // namespace moorwake::netsvc::load
