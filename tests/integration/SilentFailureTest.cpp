// Failures a headless player used to meet in silence, with the real programs: a room server address where
// nothing answers, a private room code that does not exist, an asset folder without its tables. Each ends
// the run with the lobby's notice (or the boot's reason) in the log and a non-zero exit code.
#include "../netsvc/ServerProcess.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace moorwake::integration {
namespace {

constexpr int EXIT_FAILED = 1;

// A headless client that presses a lobby button; a safety bound of 90 s keeps a hang from passing as a quit.
std::vector<std::string> Client(const std::filesystem::path& dir, std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--confirm-language",   "eng", "--max-seconds", "90",
                                  "--data-dir", (dir / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST(SilentFailure, ARoomServerThatDoesNotAnswerEndsWithTheLobbyNotice) {
    const ScratchDir scratch("no-room-server");
    const auto& dir = scratch.path;
    // The network itself is fine: the notice names the server that did not answer.
    const std::string server = "127.0.0.1:" + std::to_string(UnusedUdpPort());
    ProgramRun run("moorwake", Client(dir, {"--play", "random", "--room-server", server}), dir, "client");
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), EXIT_FAILED) << run.outFile;
    const std::string log = run.Out();
    const std::string notice = "The room server at " + server + " is not answering.";
    EXPECT_NE(log.find("lobby notice: Error: " + notice), std::string::npos) << log;
    EXPECT_NE(log.find("MATCH failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("MATCH room"), std::string::npos);
    EXPECT_EQ(run.Err(), "moorwake: the lobby answered with an error notice: " + notice + "\n");
}

TEST(SilentFailure, JoiningACodeThatDoesNotExistEndsWithTheLobbyNotice) {
    const ScratchDir scratch("missing-room");
    const auto& dir = scratch.path;
    netsvc::test::ServerProcess server;
    ASSERT_TRUE(server.Start({"--port", "0", "--bind", "127.0.0.1"}));
    ProgramRun run("moorwake",
                   Client(dir, {"--play", "join", "--room-code", "9999", "--room-server",
                                "127.0.0.1:" + std::to_string(server.port)}),
                   dir, "client");
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), EXIT_FAILED) << run.outFile;
    const std::string log = run.Out();
    EXPECT_NE(log.find("lobby notice: Error: This room does not exist."), std::string::npos) << log;
    EXPECT_EQ(run.Err(), "moorwake: the lobby answered with an error notice: This room does not exist.\n");
    EXPECT_EQ(server.Stop(), 0);
}

TEST(SilentFailure, AnAssetFolderWithoutTablesCannotStart) {
    const ScratchDir scratch("no-tables");
    const auto& dir = scratch.path;
    std::filesystem::create_directories(dir / "assets" / "Data");
    ProgramRun run("moorwake", Client(dir, {"--asset-dir", (dir / "assets").string()}), dir, "client");
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), EXIT_FAILED) << run.outFile;
    const std::string err = run.Err();
    EXPECT_TRUE(err.starts_with("moorwake: cannot start: ")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Names the first table it could not open, whichever screen asked for it first.
    EXPECT_NE(err.find(".csv: cannot open "), std::string::npos) << err;
    EXPECT_NE(run.Out().find("data table error"), std::string::npos);
}

} // namespace
} // namespace moorwake::integration
