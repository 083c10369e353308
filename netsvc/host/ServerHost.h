// Runs one room server over an ENet host, on a thread of its own or on the caller's; the program and embedded
// mode use it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "netsvc/server/RoomDirectory.h"
#include "netsvc/server/ServerSettings.h"
#include "netsvc/server/ServerStats.h"
#include "netsvc/transport/EnetServerTransport.h"

namespace moorwake::netsvc {

class RoomServer;

struct ServerHostOptions {
    EnetServerOptions enet;
    ServerSettings settings;
    int64_t statsIntervalMs = 0;                 // 0: no statistics line
    int64_t serviceIntervalUs = 1000;            // the shortest time between two services of the ENet host
    std::function<void(const std::string&)> log; // spdlog when empty
    RoomDirectory* directory = nullptr;          // shared by the hosts of one process; own one when null
};

class ServerHost {
  public:
    // Binds at once and throws std::runtime_error when the port is taken.
    explicit ServerHost(ServerHostOptions options);
    ~ServerHost();
    ServerHost(const ServerHost&) = delete;
    ServerHost& operator=(const ServerHost&) = delete;

    uint16_t Port() const { return port; }
    // Serves on a new thread until Stop.
    void Start();
    // Tells the peers the server is going away, then joins the thread. Safe to call twice.
    void Stop();
    // Serves on the calling thread until stop turns true, then shuts down cleanly.
    void Run(const std::atomic<bool>& stop);
    ServerStats Stats() const;

  private:
    void Loop(const std::atomic<bool>& stop);

    ServerHostOptions options;
    std::unique_ptr<EnetServerTransport> transport;
    std::unique_ptr<RoomServer> server;
    uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;
    mutable std::mutex statsMutex;
    ServerStats stats;
};

} // namespace moorwake::netsvc
