// What the shared scenarios need of a test setup: peers, a way to move time on, and the server's clock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestPeer.h"

namespace moorwake::netsvc::test {

class Harness {
  public:
    virtual ~Harness() = default;

    // A new peer, not yet connected.
    TestPeer& AddPeer(const std::string& name, NetClientSettings settings = {}) {
        settings.sendRate = 0; // tests want every message on its way at once
        Tune(settings);
        peers.push_back(std::make_unique<TestPeer>(name, NewTransport(), std::move(settings)));
        return *peers.back();
    }
    void RemovePeer(TestPeer& peer) {
        std::erase_if(peers, [&](const std::unique_ptr<TestPeer>& p) { return p.get() == &peer; });
    }

    // One step of the world: the server (when in process) and every client are serviced.
    virtual void Step() = 0;
    // Steps until the condition holds; false when the time limit passes first.
    bool RunUntil(const std::function<bool()>& condition, int64_t limitMs = 3000) {
        return StepUntil(condition, limitMs);
    }
    // Lets time pass, servicing everyone.
    virtual void RunFor(int64_t ms) = 0;
    // A clock near the server's, for timestamp checks.
    virtual int64_t ServerNowMs() const = 0;
    // The largest honest difference between two clocks' readings in this setup.
    virtual int64_t ClockToleranceMs() const = 0;
    virtual bool ManualClock() const = 0;

    std::vector<std::unique_ptr<TestPeer>> peers;

  protected:
    virtual bool StepUntil(const std::function<bool()>& condition, int64_t limitMs) = 0;
    virtual std::unique_ptr<ClientTransport> NewTransport() = 0;
    virtual void Tune(NetClientSettings&) {}
};

} // namespace moorwake::netsvc::test
