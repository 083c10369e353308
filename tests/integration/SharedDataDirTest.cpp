// One data directory, one running client, with the real program: a second client on the same folder is
// turned away before it reads or writes anything, and a client killed outright leaves no lock behind.
#include "ProgramRun.h"

#include <gtest/gtest.h>

namespace moorwake::integration {
namespace {

constexpr int EXIT_FAILED = 1;
constexpr auto BOUND = std::chrono::seconds(90);

std::vector<std::string> Client(const std::filesystem::path& dataDir, std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--confirm-language", "eng", "--data-dir", dataDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST(SharedDataDir, ASecondClientIsTurnedAwayAndTouchesNothing) {
    const ScratchDir scratch("shared-data-dir");
    const auto data = scratch.path / "data";
    ProgramRun first("moorwake", Client(data, {"--max-seconds", "120"}), scratch.path, "first");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.WaitForOut("lobby: ready", BOUND)) << first.outFile;

    ProgramRun second("moorwake", Client(data, {"--exit-in-lobby"}), scratch.path, "second");
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Wait(BOUND), EXIT_FAILED) << second.outFile;
    EXPECT_EQ(second.Err(), "moorwake: the data directory " + data.string() +
                                " is in use by another running client (pid " + std::to_string(first.Pid()) +
                                ")\n");
    const std::string log = second.Out();
    EXPECT_EQ(log.find("boot:"), std::string::npos) << "the second client never booted:\n" << log;

    // The first client plays on, and quits as it was asked to.
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(BOUND), 0) << first.outFile;
}

TEST(SharedDataDir, AClientKilledOutrightDoesNotBlockTheNextStart) {
    const ScratchDir scratch("killed-data-dir");
    const auto data = scratch.path / "data";
    ProgramRun killed("moorwake", Client(data, {"--max-seconds", "120"}), scratch.path, "killed");
    ASSERT_TRUE(killed.Started());
    ASSERT_TRUE(killed.WaitForOut("lobby: ready", BOUND)) << killed.outFile;
    killed.Signal(SIGKILL);
    EXPECT_EQ(killed.Wait(BOUND), -1);

    ProgramRun next("moorwake", Client(data, {"--exit-in-lobby"}), scratch.path, "next");
    ASSERT_TRUE(next.Started());
    EXPECT_EQ(next.Wait(BOUND), 0) << next.errFile;
    EXPECT_NE(next.Out().find("lobby: ready"), std::string::npos) << next.outFile;
}

} // namespace
} // namespace moorwake::integration
