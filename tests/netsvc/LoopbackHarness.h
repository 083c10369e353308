// The in-process setup: a room server and its peers over the loopback transport on a manual clock.
#pragma once

#include "Scenarios.h"
#include "netsvc/server/RoomServer.h"
#include "netsvc/transport/LoopbackNetwork.h"

namespace moorwake::netsvc::test {

inline constexpr int64_t STEP_MS = 1;
// Long enough for a few round trips over the delayed links while a place is kept.
inline constexpr int64_t INACTIVE_KEEP_MS = 2000;

class LoopbackHarness final : public RawHarness {
  public:
    explicit LoopbackHarness(const LoopbackConditions& conditions, ServerSettings settings = Settings())
        : conditions(conditions), network([this] { return nowMs; }, conditions),
          server(
              network.Server(), std::move(settings), [this] { return nowMs; },
              [this](const std::string& line) { serverLog.push_back(line); }) {}

    // The peers live in the base, so they go first while the clock they read still exists.
    ~LoopbackHarness() override { peers.clear(); }

    void Step() override {
        server.Poll(0);
        for (auto& p : peers)
            p->client.Service();
        nowMs += STEP_MS;
    }
    bool StepUntil(const std::function<bool()>& condition, int64_t limitMs) override {
        for (int64_t waited = 0; waited <= limitMs; waited += STEP_MS) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    void RunFor(int64_t ms) override {
        for (int64_t waited = 0; waited < ms; waited += STEP_MS)
            Step();
    }
    int64_t ServerNowMs() const override { return nowMs; }
    // One way there and the estimate's own error, plus one retransmission when the link loses packets.
    int64_t ClockToleranceMs() const override {
        const int64_t retransmission = conditions.lossRate > 0.0 ? 2 * conditions.delayMs + 10 : 0;
        return 2 * (conditions.delayMs + conditions.jitterMs) + retransmission + 2 * STEP_MS;
    }
    bool ManualClock() const override { return true; }
    std::unique_ptr<RawPeer> AddRawPeer() override {
        return std::make_unique<RawPeer>(network.CreateClient());
    }

    RoomServer& Server() { return server; }

  protected:
    std::unique_ptr<ClientTransport> NewTransport() override { return network.CreateClient(); }
    void Tune(NetClientSettings& settings) override {
        settings.clock = [this] { return nowMs; };
        settings.backgroundThread = false;
    }

  public:
    static ServerSettings Settings() {
        ServerSettings s;
        s.regions = {"eu", "kr"};
        s.seed = 42;
        s.inactiveKeepMs = INACTIVE_KEEP_MS;
        return s;
    }

    std::vector<std::string> serverLog;

  private:
    int64_t nowMs = 1000;
    LoopbackConditions conditions;
    LoopbackNetwork network;
    RoomServer server;
};

} // namespace moorwake::netsvc::test
