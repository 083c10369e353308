// The service's scenarios against the real moorwake-server program, with real clients over ENet on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Scenarios.h"
#include "ServerProcess.h"
#include "netsvc/transport/EnetClientTransport.h"

namespace moorwake::netsvc::test {
namespace {

// Runs each shared scenario against a server in a process of its own, with time passing for real.
// The harness owns the clients and moves them on by servicing them, while the server process runs
// by itself, so Step has no server to poll. Every test starts a fresh server, lends its port to a
// harness, runs one scenario and then expects a clean exit.
class EnetHarness final : public RawHarness {
  public:
    explicit EnetHarness(uint16_t port) : port(port) {}

    void Step() override {
        for (auto& p : peers)
            p->client.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool StepUntil(const std::function<bool()>& condition, int64_t limitMs) override {
        // Triples the scenario's limit, as real time is less predictable than a manual clock: the
        // default of 3000 ms allows 9 seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs * 3);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    void RunFor(int64_t ms) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
            Step();
    }
    // The first peer's estimate: the check is that every peer agrees with it.
    int64_t ServerNowMs() const override { return peers.front()->client.ServerTimestampMs(); }
    // A fixed allowance in milliseconds, because the clocks compared are estimates made over a
    // real link.
    int64_t ClockToleranceMs() const override { return 100; }
    bool ManualClock() const override { return false; }
    std::unique_ptr<RawPeer> AddRawPeer() override { return std::make_unique<RawPeer>(NewTransport()); }

  protected:
    std::unique_ptr<ClientTransport> NewTransport() override {
        return std::make_unique<EnetClientTransport>(EnetClientOptions{"127.0.0.1", port, 3000, 10000});
    }

  private:
    uint16_t port;
};

class EnetScenario : public testing::TestWithParam<Scenario> {};

TEST_P(EnetScenario, RunsAgainstTheServerProgram) {
    ServerProcess server;
    // Port 0 lets the server pick one, read back from server.port. The regions and the 2000 ms
    // keep time match the loopback setup, so the same scenarios hold in both.
    ASSERT_TRUE(server.Start({"--port", "0", "--bind", "127.0.0.1", "--regions", "eu,kr", "--stats-interval",
                              "0", "--inactive-keep-ms", "2000"}));
    {
        // The inner block destroys the harness and its peers before the server is told to stop.
        EnetHarness harness(server.port);
        GetParam().run(harness, std::string("v-") + GetParam().name);
    }
    EXPECT_EQ(server.Stop(), 0) << "SIGTERM shuts the server down cleanly";
}

// Makes one test per scenario, named after it, so a failure names the scenario.
INSTANTIATE_TEST_SUITE_P(Scenarios, EnetScenario, testing::ValuesIn(AllScenarios()),
                         [](const testing::TestParamInfo<Scenario>& p) { return std::string(p.param.name); });

} // namespace
} // namespace moorwake::netsvc::test
