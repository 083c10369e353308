// Forged connects from one or many addresses must not keep an honest player out of the real moorwake-server.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ProgramPeers.h"
#include "ServerProcess.h"
#include "bench/netsvc/flood/ConnectFlood.h"

namespace moorwake::netsvc::test {
namespace {

struct FloodCase {
    const char* name;
    std::vector<std::string> serverArgs;
    bench::FloodOptions flood;
};

inline void PrintTo(const FloodCase& c, std::ostream* out) {
    *out << c.name;
}

class ConnectFloodTest : public testing::TestWithParam<FloodCase> {};

TEST_P(ConnectFloodTest, AnHonestPlayerConnectsDuringTheFlood) {
    const FloodCase& c = GetParam();
    ServerProcess server;
    std::vector<std::string> args{"--port", "0", "--bind", "127.0.0.1", "--stats-interval", "0"};
    args.insert(args.end(), c.serverArgs.begin(), c.serverArgs.end());
    ASSERT_TRUE(server.Start(args));

    bench::FloodOptions options = c.flood;
    options.port = server.port;
    bench::ConnectFlood flood(options);
    std::string error;
    ASSERT_TRUE(flood.Open(error)) << error;
    std::atomic<bool> flooding{true};
    std::thread sender([&] {
        flood.Run();
        flooding = false;
    });
    // The flood has a head start of a fifth of a second: every slot it could take is taken by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto honest = ProgramPeer("honest", server.port, 5000);
    const bool connected = ConnectPeer(*honest, std::chrono::seconds(6));
    const bool duringFlood = flooding;
    sender.join();
    EXPECT_TRUE(connected) << "cause " << DisconnectCauseName(honest->disconnectCause);
    EXPECT_TRUE(duringFlood) << "the player connected only after the flood";
    EXPECT_GE(flood.Sent(), options.maxDatagrams);

    // The flood's slots do not linger: right after it, another player connects too.
    auto later = ProgramPeer("later", server.port, 5000);
    EXPECT_TRUE(ConnectPeer(*later, std::chrono::seconds(6)));
    EXPECT_EQ(server.Stop(), 0);
}

// As reported: about 5,000 connects with distinct ids from one host in 1.1 s. The second case floods from 64
// addresses, more than their share of slots lets through, into a worker of 256 slots.
const FloodCase CASES[] = {
    {"OneAddress", {}, {.sources = 1, .datagramsPerSecond = 4500, .maxDatagrams = 5000, .maxSeconds = 3}},
    {"ManyAddressesIntoFewSlots",
     {"--max-peers", "256"},
     {.sources = 64, .portsPerSource = 2, .datagramsPerSecond = 4500, .maxDatagrams = 5000, .maxSeconds = 3}},
};

INSTANTIATE_TEST_SUITE_P(Floods, ConnectFloodTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<FloodCase>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
} // namespace moorwake::netsvc::test
