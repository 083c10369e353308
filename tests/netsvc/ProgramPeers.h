// Real clients of the real moorwake-server over ENet on loopback, serviced by the test's own loop.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestPeer.h"
#include "netsvc/transport/EnetClientTransport.h"

namespace moorwake::netsvc::test {

inline std::unique_ptr<TestPeer> ProgramPeer(const std::string& name, uint16_t port,
                                             uint32_t connectTimeoutMs = 3000) {
    NetClientSettings settings;
    settings.sendRate = 0;
    return std::make_unique<TestPeer>(
        name,
        std::make_unique<EnetClientTransport>(EnetClientOptions{"127.0.0.1", port, connectTimeoutMs, 10000}),
        settings);
}

// Services the peers until the condition holds or the time is up.
inline bool ServiceUntil(const std::vector<TestPeer*>& peers, const std::function<bool()>& condition,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        for (TestPeer* p : peers)
            p->client.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// Connects and waits for the server's welcome, or for the link to fail.
inline bool ConnectPeer(TestPeer& p, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return p.client.ConnectUsingSettings("1.0", "", p.name, "") &&
           ServiceUntil(
               {&p}, [&] { return p.connected || p.disconnectCause != DisconnectCause::None; }, limit) &&
           p.connected;
}

} // namespace moorwake::netsvc::test
