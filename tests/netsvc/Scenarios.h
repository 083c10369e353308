// The service's scenarios, written once and run over the loopback transport and over real sockets.
#pragma once

#include <ostream>
#include <string>

#include "Harness.h"
#include "RawPeer.h"

namespace moorwake::netsvc::test {

// Scenarios that need hostile input also need a raw link to the server.
class RawHarness : public Harness {
  public:
    virtual std::unique_ptr<RawPeer> AddRawPeer() = 0;
};

struct Scenario {
    const char* name;
    void (*run)(RawHarness& harness, const std::string& appVersion);
};

inline void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

// Each scenario keeps to its own application version, so scenarios sharing one server never meet.
const std::vector<Scenario>& AllScenarios();

} // namespace moorwake::netsvc::test
