// The moorwake-version-server program end to end: flags, answers, hostile clients, descriptor exhaustion,
// stop.
#include "TestSockets.h"

#include "versionsvc/VersionCompare.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace moorwake::versionsvc {
namespace {

using namespace std::chrono_literals;

constexpr const char* PROGRAM = MOORWAKE_BIN_DIR "/moorwake-version-server/moorwake-version-server";

// Runs the program on a free loopback port and learns the port from its start-up log line.
class ServerProcess {
  public:
    ServerProcess(std::vector<std::string> extraArgs, std::optional<rlim_t> fileLimit = std::nullopt) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        std::vector<std::string> args = {PROGRAM, "--bind", "127.0.0.1", "--port", "0"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            if (fileLimit) {
                const rlimit limit{*fileLimit, *fileLimit};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            }
            ::execv(PROGRAM, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        output_ = UniqueFd(out[0]);
        ReadPort();
    }

    ~ServerProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    uint16_t Port() const { return port_; }
    bool StillRunning() { return ::waitpid(pid_, nullptr, WNOHANG) == 0; }

    // Sends SIGTERM and returns the exit status, or -1 when it did not exit normally.
    int Terminate() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    void ReadPort() {
        std::string log;
        const std::string marker = "listening on 127.0.0.1:";
        while (log.find(',', log.find(marker)) == std::string::npos ||
               log.find(marker) == std::string::npos) {
            pollfd ready{output_.Get(), POLLIN, 0};
            char buffer[256];
            if (::poll(&ready, 1, 10'000) != 1) {
                ADD_FAILURE() << "no start-up line: " << log;
                return;
            }
            const ssize_t n = ::read(output_.Get(), buffer, sizeof buffer);
            if (n <= 0) {
                ADD_FAILURE() << "the program ended early: " << log;
                return;
            }
            log.append(buffer, static_cast<size_t>(n));
        }
        port_ = static_cast<uint16_t>(std::stoi(log.substr(log.find(marker) + marker.size())));
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    UniqueFd output_;
    uint16_t port_ = 0;
};

VersionQuerySettings Loopback(uint16_t port) {
    VersionQuerySettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    return settings;
}

TEST(VersionServerProgramTest, AnswersTheClientAndSurvivesGarbage) {
    ServerProcess server({"--current", "3.1.4"});
    ASSERT_NE(server.Port(), 0);
    for (const std::string& garbage : {std::string("\x16\x03\x01\x02\x00", 5), std::string(4096, 'A')}) {
        UniqueFd client = test::ConnectClient(server.Port());
        test::SendAll(client.Get(), garbage);
        const auto result = test::ReadUntilClosed(client.Get());
        EXPECT_TRUE(result.closed);
        EXPECT_EQ(result.data, "");
    }
    const auto result = test::RunQuery(Loopback(server.Port()));
    ASSERT_TRUE(result.answered) << result.text;
    EXPECT_EQ(result.text, "3.1.4");
    EXPECT_EQ(Evaluate("3.1.4", result.text), VersionCheckOutcome::Current);
    EXPECT_EQ(Evaluate("3.1.3", result.text), VersionCheckOutcome::NewerAvailable);
    EXPECT_EQ(server.Terminate(), 0);
}

// More clients than the process has descriptors for: accepting pauses instead of crashing or spinning, the
// idle ones are shed, and the queued query is answered once descriptors come free.
TEST(VersionServerProgramTest, RecoversWhenOutOfDescriptors) {
    // Quiet: in the sanitizer build every log call probes memory through a pipe, and with no descriptor left
    // for it the runtime reports a false "invalid vptr". The behaviour under test is the accepting, not the
    // log.
    ServerProcess server({"--current", "1.0.0", "--idle-timeout-ms", "200", "--quiet"}, rlim_t{24});
    ASSERT_NE(server.Port(), 0);
    std::vector<UniqueFd> silent;
    for (int i = 0; i < 60; ++i) {
        silent.push_back(test::ConnectClient(server.Port()));
    }
    const auto result = test::RunQuery(Loopback(server.Port()));
    ASSERT_TRUE(result.answered) << result.text;
    EXPECT_EQ(result.text, "1.0.0");
    EXPECT_TRUE(server.StillRunning());
    EXPECT_EQ(server.Terminate(), 0);
}

TEST(VersionServerProgramTest, RefusesBadFlags) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--port", "20000"}, std::vector<std::string>{"--current", ""},
          std::vector<std::string>{"--current", "1.0", "--bind", "nowhere"}}) {
        std::vector<std::string> argv = {PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (auto& arg : argv) {
            raw.push_back(arg.data());
        }
        raw.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
            ::execv(PROGRAM, raw.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 0);
        EXPECT_NE(WEXITSTATUS(status), 127) << "the program did not start";
    }
}

} // namespace
} // namespace moorwake::versionsvc
