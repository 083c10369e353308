// The programs' command-line convention, run as real processes: a mistake in the flags gives one line
// "program: what is wrong" on stderr and exit code 2; a program that cannot start gives one line and 1;
// --help goes to stdout with 0.
#include "../netsvc/ServerProcess.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace moorwake::integration {
namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// Checks the one-line form and returns the line without its end.
std::string OneErrorLine(const std::string& program, const std::string& err) {
    // These are EXPECT checks because ASSERT cannot be used in a function that returns a value; a
    // bad text is reported and still returned. One line end, placed last, rules out both a second
    // line and trailing text.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "stderr:\n" << err;
    EXPECT_TRUE(err.ends_with("\n")) << err;
    // The colon matters: the prefix "moorwake: " does not match a line that begins with
    // "moorwake-server: ".
    EXPECT_TRUE(err.starts_with(program + ": ")) << err;
    return err.substr(0, err.find('\n'));
}

struct UsageCase {
    // Goes into the test name and the scratch folder, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    const char* program;
    std::vector<std::string> args;
    const char* says; // the line names what is wrong
};

// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << c.name;
}

std::string CaseName(const ::testing::TestParamInfo<UsageCase>& param) {
    return param.param.name;
}

class BadUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(BadUsage, OneLineOnStderrAndExitCodeTwo) {
    const UsageCase& c = GetParam();
    const ScratchDir dir(std::string("cli-") + c.name);
    ProgramRun run(c.program, c.args, dir.path, "run");
    ASSERT_TRUE(run.Started());
    // Wait gives -1 for a program killed by a signal and -2 for one that outlived the bound, so
    // neither a crash nor a hang can pass as a usage error.
    EXPECT_EQ(run.Wait(std::chrono::seconds(30)), EXIT_USAGE);
    const std::string line = OneErrorLine(c.program, run.Err());
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_EQ(run.Out(), "") << "nothing was started, so nothing is reported";
}

const UsageCase USAGE_CASES[] = {
    {"ClientUnknownFlag", "moorwake", {"--no-such-flag"}, "--no-such-flag"},
    {"ClientRoomServerPortZero", "moorwake", {"--room-server", "127.0.0.1:0"}, "port '0'"},
    {"ClientRoomServerPortText", "moorwake", {"--room-server", "127.0.0.1:abc"}, "port 'abc'"},
    {"ClientRoomServerNoPort", "moorwake", {"--room-server", "127.0.0.1"}, "port is missing"},
    {"ClientVersionServerBracket", "moorwake", {"--version-server", "[::1"}, "unclosed"},
    {"ClientUnknownPlay", "moorwake", {"--play", "fly"}, "--play"},
    {"ClientUnknownLanguage", "moorwake", {"--confirm-language", "english"}, "unknown language 'english'"},
    {"ClientEmbeddedWithRoomServer",
     "moorwake",
     {"--room-server", "127.0.0.1:5055", "--embedded-bind", "0.0.0.0"},
     "--embedded-bind"},
    {"ServerPortText", "moorwake-server", {"--port", "abc"}, "--port"},
    {"ServerPortTooLarge", "moorwake-server", {"--port", "70000"}, "--port"},
    {"ServerNoRegions", "moorwake-server", {"--regions", ","}, "--regions"},
    {"VersionServerNoCurrent", "moorwake-version-server", {}, "--current"},
    {"VersionServerPortText", "moorwake-version-server", {"--current", "1.0.0", "--port", "x"}, "--port"},
    // A misspelt flag is named as such, not taken for the missing --current.
    {"VersionServerMisspeltFlag",
     "moorwake-version-server",
     {"--curent", "1.0.0"},
     "not expected: 1.0.0 --curent"},
    {"ClientUnknownLogLevel", "moorwake", {"--log-level", "loud"}, "--log-level"},
    {"ScreenshotUnknownFlag", "moorwake", {"--screenshot", "x.png", "--no-such-flag"}, "--no-such-flag"},
    {"AccountServerPortText", "moorwake-account-server", {"--port", "x"}, "--port"},
    {"AccountServerTinyHash", "moorwake-account-server", {"--hash-memory-mb", "1"}, "--hash-memory-mb"},
    {"ClientCloudWithoutAccount", "moorwake", {"--cloud", "save"}, "--account-name"},
    {"ClientAccountServerNoPort", "moorwake", {"--account-server", "localhost"}, "--account-server"},
    {"LoadgenPortText", "moorwake-loadgen", {"--port", "abc"}, "'abc'"},
    {"LoadgenPortEmpty", "moorwake-loadgen", {"--port", ""}, "no port"},
    {"LoadgenPortZero", "moorwake-loadgen", {"--port", "0"}, "'0'"},
    {"LoadgenEmptyPortInList", "moorwake-loadgen", {"--port", "5055,,5056"}, "''"},
    {"LoadgenNoRooms", "moorwake-loadgen", {"--rooms", "0"}, "--rooms"},
};

INSTANTIATE_TEST_SUITE_P(Programs, BadUsage, ::testing::ValuesIn(USAGE_CASES), CaseName);

TEST(CommandLine, HelpGoesToStdoutWithExitCodeZero) {
    const ScratchDir dir("cli-help");
    for (const char* program : {"moorwake", "moorwake-server", "moorwake-version-server",
                                "moorwake-account-server", "moorwake-loadgen"}) {
        SCOPED_TRACE(program);
        ProgramRun run(program, {"--help"}, dir.path, std::string(program) + "-help");
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.Wait(std::chrono::seconds(30)), 0);
        EXPECT_NE(run.Out().find("--help"), std::string::npos);
        EXPECT_NE(run.Out().find("--version"), std::string::npos);
        EXPECT_NE(run.Out().find("--log-level"), std::string::npos);
        EXPECT_EQ(run.Err(), "");
    }
    ProgramRun client("moorwake", {"--help"}, dir.path, "client-help");
    ASSERT_EQ(client.Wait(std::chrono::seconds(30)), 0);
    EXPECT_NE(client.Out().find("--screenshot"), std::string::npos) << client.Out();
}

TEST(CommandLine, EveryProgramAnswersVersion) {
    const ScratchDir dir("cli-version");
    for (const char* program : {"moorwake", "moorwake-server", "moorwake-version-server",
                                "moorwake-account-server", "moorwake-loadgen"}) {
        SCOPED_TRACE(program);
        // The version server answers it without the --current it otherwise requires.
        ProgramRun run(program, {"--version"}, dir.path, std::string(program) + "-version");
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.Wait(std::chrono::seconds(30)), 0);
        const std::string out = run.Out();
        EXPECT_TRUE(out.starts_with(std::string(program) + " ")) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(run.Err(), "");
    }
}

// The flag wins over SPDLOG_LEVEL, which is read as spdlog reads it (a bare level or LOGGER=LEVEL).
TEST(CommandLine, TheLogLevelComesFromTheFlagOrTheEnvironment) {
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        std::vector<std::string> flags;
        bool infoShown;
    };
    const Case cases[] = {
        {"default", {}, {}, true},
        {"environment", {"SPDLOG_LEVEL=error"}, {}, false},
        {"environment for the client's logger", {"SPDLOG_LEVEL=info,moorwake=warn"}, {}, false},
        {"environment for another logger", {"SPDLOG_LEVEL=other=error"}, {}, true},
        {"flag", {}, {"--log-level", "error"}, false},
        {"flag over environment", {"SPDLOG_LEVEL=error"}, {"--log-level", "info"}, true},
    };
    const ScratchDir dir("cli-log-level");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args{"--headless", "--confirm-language",
                                      "eng",        "--exit-in-lobby",
                                      "--data-dir", (dir.path / ("data" + std::to_string(n))).string()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        ProgramRun run("moorwake", args, dir.path, "client" + std::to_string(n++), c.environment);
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.Wait(std::chrono::seconds(60)), 0) << run.outFile;
        EXPECT_EQ(run.Out().find("[info]") != std::string::npos, c.infoShown) << run.Out();
    }
}

#ifdef MOORWAKE_ART_DIR
// A command line that plays also takes a screenshot: the client's usual flags are accepted there.
TEST(CommandLine, TheScreenshotModeTakesTheClientsUsualFlags) {
    const ScratchDir dir("cli-screenshot");
    const auto png = dir.path / "shot.png";
    ProgramRun run("moorwake",
                   {"--screenshot", png.string(), "--screenshot-width", "64", "--screenshot-height", "36",
                    "--data-dir", (dir.path / "data").string(), "--confirm-language", "eng"},
                   dir.path, "screenshot", {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.Wait(std::chrono::seconds(120)), 0) << run.Err();
    EXPECT_TRUE(std::filesystem::exists(png));
}
#endif

// SIGHUP (the terminal went away) ends each program as SIGTERM does: the client quits through its frame
// loop, so the database is closed and its write-ahead log folded in, and every program exits with 0.
TEST(CommandLine, SighupEndsEveryProgramCleanly) {
    const ScratchDir dir("cli-sighup");
    const auto data = dir.path / "data";
    ProgramRun client("moorwake", {"--headless", "--confirm-language", "eng", "--data-dir", data.string()},
                      dir.path, "client");
    ASSERT_TRUE(client.WaitForOut("lobby: ready", std::chrono::seconds(60))) << client.outFile;
    EXPECT_TRUE(std::filesystem::exists(data / "moorwake.db-wal")) << "the log exists while the client runs";
    client.Signal(SIGHUP);
    EXPECT_EQ(client.Wait(std::chrono::seconds(60)), 0) << client.outFile;
    EXPECT_NE(client.Out().find("exit: 0"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data / "moorwake.db-wal"));

    ProgramRun rooms("moorwake-server", {"--port", "0", "--bind", "127.0.0.1"}, dir.path, "rooms");
    ProgramRun version("moorwake-version-server", {"--current", "1.0.0", "--port", "0"}, dir.path, "version");
    ProgramRun accounts(
        "moorwake-account-server",
        {"--port", "0", "--bind", "127.0.0.1", "--data-dir", (dir.path / "accounts").string()}, dir.path,
        "accounts");
    for (ProgramRun* server : {&rooms, &version, &accounts}) {
        ASSERT_TRUE(server->WaitForOut("listening on", std::chrono::seconds(60))) << server->outFile;
        server->Signal(SIGHUP);
        EXPECT_EQ(server->Wait(std::chrono::seconds(60)), 0) << server->outFile;
    }
}

// Both halves start one program on a system-chosen port, then a second one with valid flags on the
// same port, so the flags give no reason for code 2 and the failed start must give 1.
TEST(CommandLine, ATakenPortIsAFailureToStartNotAUsageError) {
    const ScratchDir dir("cli-taken-port");
    netsvc::test::ServerProcess rooms;
    ASSERT_TRUE(rooms.Start({"--port", "0", "--bind", "127.0.0.1"}));
    ProgramRun second("moorwake-server", {"--port", std::to_string(rooms.port), "--bind", "127.0.0.1"},
                      dir.path, "server-taken-port");
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Wait(std::chrono::seconds(30)), EXIT_FAILED);
    EXPECT_NE(OneErrorLine("moorwake-server", second.Err()).find("cannot start"), std::string::npos);

    ProgramRun version("moorwake-version-server", {"--current", "1.0.0", "--port", "0"}, dir.path,
                       "version-first");
    ASSERT_TRUE(version.Started());
    std::string announced;
    // Polls for up to 200 * 50 ms = 10 s. Waiting for the line end keeps a half-written port from
    // being read.
    for (int i = 0; i < 200 && announced.find('\n') == std::string::npos; ++i) {
        usleep(50 * 1000);
        announced = version.Out();
    }
    const auto colon = announced.find(':', announced.find("listening on "));
    ASSERT_NE(colon, std::string::npos) << announced;
    const std::string port = announced.substr(colon + 1, announced.find(',', colon) - colon - 1);
    ProgramRun versionAgain("moorwake-version-server", {"--current", "1.0.0", "--port", port}, dir.path,
                            "version-taken-port");
    ASSERT_TRUE(versionAgain.Started());
    EXPECT_EQ(versionAgain.Wait(std::chrono::seconds(30)), EXIT_FAILED);
    EXPECT_NE(OneErrorLine("moorwake-version-server", versionAgain.Err()).find("cannot start"),
              std::string::npos);
}

TEST(CommandLine, LoadgenWithNoServerGivesUpWithinItsConnectBound) {
    const ScratchDir dir("cli-loadgen");
    ProgramRun run("moorwake-loadgen",
                   {"--port", std::to_string(UnusedUdpPort()), "--rooms", "2", "--clients-per-room", "2",
                    "--connect-timeout", "20"},
                   dir.path, "loadgen-no-server");
    ASSERT_TRUE(run.Started());
    // This bound must exceed the connect timeout given above, so that the program's own exit is
    // seen and not the kill after the bound, which would return -2.
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), EXIT_FAILED);
    EXPECT_NE(OneErrorLine("moorwake-loadgen", run.Err()).find("no client reached"), std::string::npos);
}

} // namespace
} // namespace moorwake::integration
