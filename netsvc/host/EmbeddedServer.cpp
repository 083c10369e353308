// The room server started by the game itself on loopback.
#include "netsvc/host/EmbeddedServer.h"

namespace moorwake::netsvc {

EmbeddedServer::EmbeddedServer(uint16_t port, ServerSettings settings, const std::string& bindAddress) {
    ServerHostOptions options;
    options.enet.bindAddress = bindAddress;
    options.enet.port = port;
    options.enet.maxPeers = 64;
    options.settings = std::move(settings);
    host = std::make_unique<ServerHost>(std::move(options));
    host->Start();
}

EmbeddedServer::~EmbeddedServer() {
    host->Stop();
}

} // namespace moorwake::netsvc
