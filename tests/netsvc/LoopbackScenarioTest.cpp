// The service's scenarios run deterministically in one process: a room server and its peers over the loopback
// transport on a manual clock, with and without delay, jitter and loss.
#include <gtest/gtest.h>

#include "LoopbackHarness.h"

namespace moorwake::netsvc::test {
namespace {

struct Network {
    const char* name;
    LoopbackConditions conditions;
    int64_t bundleTickMs = 0;
};

void PrintTo(const Network& network, std::ostream* out) {
    *out << network.name;
}

const Network NETWORKS[] = {
    {"Direct", {}},
    {"Delayed", {.delayMs = 30, .jitterMs = 20, .lossRate = 0.0, .seed = 7}},
    {"Lossy", {.delayMs = 15, .jitterMs = 10, .lossRate = 0.2, .seed = 11}},
    // Every scenario again with the server's messages bundled per peer and tick.
    {"Bundled", {.delayMs = 5, .jitterMs = 3, .lossRate = 0.0, .seed = 13}, 10},
    {"BundledLossy", {.delayMs = 15, .jitterMs = 10, .lossRate = 0.2, .seed = 17}, 10},
};

class LoopbackScenario : public testing::TestWithParam<std::tuple<Network, Scenario>> {};

TEST_P(LoopbackScenario, Runs) {
    const auto& [network, scenario] = GetParam();
    ServerSettings settings = LoopbackHarness::Settings();
    settings.bundleTickMs = network.bundleTickMs;
    LoopbackHarness harness(network.conditions, settings);
    scenario.run(harness, std::string("v-") + scenario.name);
    // A peer's misdeeds are the only reason the server drops anyone.
    const bool hostile = std::string(scenario.name) == "HostilePeersDropOnlyThemselves";
    EXPECT_EQ(harness.Server().Stats().violations > 0, hostile);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LoopbackScenario,
                         testing::Combine(testing::ValuesIn(NETWORKS), testing::ValuesIn(AllScenarios())),
                         [](const testing::TestParamInfo<LoopbackScenario::ParamType>& p) {
                             return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

} // namespace
} // namespace moorwake::netsvc::test
