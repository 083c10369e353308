// The room server started by the game itself on loopback, on a thread of its own, for one-command play.
#pragma once

#include <memory>

#include "netsvc/host/ServerHost.h"

namespace moorwake::netsvc {

class EmbeddedServer {
  public:
    // port 0 picks a free port; Port() tells which. bindAddress "0.0.0.0" lets others on the LAN join.
    explicit EmbeddedServer(uint16_t port = 0, ServerSettings settings = {},
                            const std::string& bindAddress = "127.0.0.1");
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    uint16_t Port() const { return host->Port(); }
    void Stop() { host->Stop(); }
    ServerStats Stats() const { return host->Stats(); }

  private:
    std::unique_ptr<ServerHost> host;
};

} // namespace moorwake::netsvc
