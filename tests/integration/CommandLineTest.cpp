// The four programs' command-line convention, run as real processes: a mistake in the flags gives one line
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

// Port 0 is refused where it is a port to connect to, though the servers accept it in the test
// below to get a free one. A case that needs other flags gives them valid values, as
// VersionServerPortText does with --current, so that the port is what fails.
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
    {"LoadgenPortText", "moorwake-loadgen", {"--port", "abc"}, "'abc'"},
    {"LoadgenPortEmpty", "moorwake-loadgen", {"--port", ""}, "no port"},
    {"LoadgenPortZero", "moorwake-loadgen", {"--port", "0"}, "'0'"},
    {"LoadgenEmptyPortInList", "moorwake-loadgen", {"--port", "5055,,5056"}, "''"},
    {"LoadgenNoRooms", "moorwake-loadgen", {"--rooms", "0"}, "--rooms"},
};

INSTANTIATE_TEST_SUITE_P(Programs, BadUsage, ::testing::ValuesIn(USAGE_CASES), CaseName);

TEST(CommandLine, HelpGoesToStdoutWithExitCodeZero) {
    const ScratchDir dir("cli-help");
    for (const char* program :
         {"moorwake", "moorwake-server", "moorwake-version-server", "moorwake-loadgen"}) {
        SCOPED_TRACE(program);
        // The tag keeps the four programs' output files apart in the shared folder.
        ProgramRun run(program, {"--help"}, dir.path, std::string(program) + "-help");
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.Wait(std::chrono::seconds(30)), 0);
        EXPECT_NE(run.Out().find("--help"), std::string::npos);
        EXPECT_EQ(run.Err(), "");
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
