// The real client and version server processes: the boot's outcome for each kind of version answer.
#include "BootFixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

// Starts the real client, and in one test the real version server, as child processes and judges
// each boot by its exit code and printed text. ClientArgs builds a command line with a new data
// directory, RunProgram starts it through Spawn, waits for its end and reads back the output file,
// and ReachedLobby looks for one log line in it. The version answer comes from the real server,
// from FakeVersionServer's fixed bytes or silence, or from a port where nothing listens. Both
// programs are looked up under MOORWAKE_BIN_DIR, so they must be built before these tests run.
extern char** environ;

using moorwake::testkit::FreshDir;

namespace {
const std::string CLIENT = MOORWAKE_BIN_DIR "/moorwake/moorwake";
const std::string VERSION_SERVER = MOORWAKE_BIN_DIR "/moorwake-version-server/moorwake-version-server";

struct RunResult {
    // Stays -1 when the program could not start, died from a signal or ran past the limit; a
    // normal exit gives 0 to 255.
    int exitCode = -1;
    std::string output;
};

// Returns the child's pid, or -1 if it did not start. The caller must reap it with waitpid.
// args[0] is used as a path and is not searched for in PATH.
pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Descriptor 1 has to be opened before 2 is copied from it. Sharing one open file also means
    // sharing its offset, so stdout and stderr do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    // The pointers borrow from args, which outlives the spawn call; posix_spawn wants char* but
    // does not write through them.
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Runs a program to its end; a run longer than the limit is killed and reported with exit code -1.
RunResult RunProgram(const std::vector<std::string>& args,
                     std::chrono::seconds limit = std::chrono::seconds(60)) {
    // A file instead of a pipe: a child that prints a lot cannot block on a full pipe while the
    // loop below only waits.
    const auto out = FreshDir("out") / "out.txt";
    RunResult r;
    const pid_t pid = Spawn(args, out);
    if (pid < 0) return r;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG the result is 0 while the child still runs, and its pid once it has ended and
    // been reaped.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // The killed child still has to be reaped, or it would stay behind as a zombie. The
            // status it gives is then replaced by the time-out mark.
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (status != -1 && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    r.output = ss.str();
    return r;
}

// Binding to port 0 lets the kernel pick a free port, which getsockname reads back in network byte
// order. The caller owns the returned descriptor.
int ListeningSocket(uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd, 16);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// A stand-in version server in the test: answers each client with fixed bytes, or holds it silently.
class FakeVersionServer {
  public:
    explicit FakeVersionServer(std::string answer, bool silent = false) {
        // The socket listens before the thread starts, so a client may connect as soon as the
        // constructor returns, even before the first accept.
        fd = ListeningSocket(port);
        worker = std::thread([this, answer, silent] {
            while (!stop) {
                const int c = accept(fd, nullptr, nullptr);
                // The destructor's shutdown makes a blocked accept fail, and that is how the
                // thread gets out.
                if (c < 0) return;
                if (silent) {
                    // Kept open on purpose: closing it would give the client an end of stream at
                    // once instead of a read that has to time out.
                    held.push_back(c);
                    continue;
                }
                // Waits until the client sends something or hangs up. The bytes are ignored, but
                // closing a TCP socket with unread input can reset the connection and lose the
                // answer.
                char buf[64];
                (void)recv(c, buf, sizeof buf, 0);
                (void)send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
                close(c);
            }
        });
    }
    ~FakeVersionServer() {
        stop = true;
        shutdown(fd, SHUT_RDWR);
        close(fd);
        worker.join();
        // After the join only this thread touches the list, so it needs no lock.
        for (int c : held)
            close(c);
    }
    uint16_t port = 0;

  private:
    int fd = -1;
    std::atomic<bool> stop{false};
    std::vector<int> held;
    std::thread worker;
};

// Each call makes a new data directory, so no run sees what another saved. The language is given
// because a first run would otherwise wait for the player's choice.
std::vector<std::string> ClientArgs(uint16_t port, const std::string& version,
                                    std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {CLIENT,
                                     "--headless",
                                     "--data-dir",
                                     FreshDir("client").string(),
                                     "--confirm-language",
                                     "eng",
                                     "--app-version",
                                     version,
                                     "--version-server",
                                     "127.0.0.1:" + std::to_string(port)};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

bool ReachedLobby(const RunResult& r) {
    return r.output.find("boot: loading the lobby") != std::string::npos;
}
} // namespace

TEST(BootProcess, EqualAndNewerVersionsFromTheRealVersionServer) {
    uint16_t port = 0;
    close(ListeningSocket(port)); // a free port for the server
    const auto out = FreshDir("vs") / "vs.txt";
    const pid_t server = Spawn(
        {VERSION_SERVER, "--port", std::to_string(port), "--current", "1.2.0", "--bind", "127.0.0.1"}, out);
    // Must stop the test here: with a pid of -1 the kill below would signal every process this
    // user may signal.
    ASSERT_GT(server, 0);
    // Wait until it accepts.
    for (int i = 0; i < 200; ++i) {
        // Each try takes a new socket, since one whose connect failed cannot be relied on for
        // another. 200 tries 20 ms apart give the server about 4 seconds.
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        const bool up = connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(probe);
        if (up) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const RunResult equal = RunProgram(ClientArgs(port, "1.2.0", {"--exit-in-lobby"}));
    EXPECT_EQ(equal.exitCode, 0) << equal.output;
    EXPECT_TRUE(ReachedLobby(equal)) << equal.output;
    // Compared as text, "1.10.0" would sort before "1.2.0" and count as older.
    const RunResult numeric = RunProgram(ClientArgs(port, "1.10.0", {"--exit-in-lobby"})); // 10 > 2: current
    EXPECT_TRUE(ReachedLobby(numeric)) << numeric.output;
    // This client never gets to the lobby, so --exit-in-lobby cannot end it; --max-seconds does.
    const RunResult older = RunProgram(ClientArgs(port, "1.1.9", {"--exit-in-lobby", "--max-seconds", "2"}));
    EXPECT_FALSE(ReachedLobby(older)) << older.output;
    EXPECT_NE(older.output.find("boot: a newer version exists"), std::string::npos) << older.output;
    kill(server, SIGTERM);
    int status = 0;
    waitpid(server, &status, 0);
    // The server has to handle SIGTERM and exit with 0; dying from the signal itself would fail
    // WIFEXITED.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(BootProcess, NulPaddedAnswersAreStripped) {
    // Sent by size, not as a C string, so all 305 bytes go out: five of text and 300 NULs.
    FakeVersionServer current(std::string("1.0.0") + std::string(300, '\0'));
    const RunResult r = RunProgram(ClientArgs(current.port, "1.0.0", {"--exit-in-lobby"}));
    EXPECT_TRUE(ReachedLobby(r)) << r.output;
    EXPECT_NE(r.output.find("version 1.0.0 is current"), std::string::npos) << r.output;
    FakeVersionServer newer(std::string("2.0") + std::string(300, '\0'));
    const RunResult n =
        RunProgram(ClientArgs(newer.port, "1.9.9", {"--exit-in-lobby", "--max-seconds", "2"}));
    EXPECT_FALSE(ReachedLobby(n)) << n.output;
}

TEST(BootProcess, UnreachableOrSilentServerLetsTheBootGoOn) {
    uint16_t port = 0;
    close(ListeningSocket(port)); // nothing listens there now
    const RunResult none = RunProgram(ClientArgs(port, "1.0.0", {"--exit-in-lobby"}));
    EXPECT_TRUE(ReachedLobby(none)) << none.output;

    FakeVersionServer silent("", true);
    const auto start = std::chrono::steady_clock::now();
    const RunResult held =
        RunProgram(ClientArgs(silent.port, "1.0.0", {"--exit-in-lobby", "--version-timeout-ms", "500"}));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(ReachedLobby(held)) << held.output;
    // The bound sits 50 ms under the 500 ms time-out.
    EXPECT_GE(took, std::chrono::milliseconds(450)); // it did wait for the read's time-out
}

TEST(BootProcess, BrokenTableStopsTheBootWithTheFileAndLine) {
    const auto assets = FreshDir("assets");
    // The table is damaged in a copy, so the shared assets stay as they are for other tests.
    std::filesystem::copy(MOORWAKE_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    {
        std::ofstream level(assets / "Data" / "data_level.csv", std::ios::app);
        level << "\n\n"; // a blank line breaks the format
    }
    auto args = ClientArgs(1, "1.0.0", {"--exit-in-lobby", "--asset-dir", assets.string()});
    const RunResult r = RunProgram(args);
    EXPECT_EQ(r.exitCode, 1) << r.output; // it cannot start; 2 is for mistakes in the flags
    // Only the file name and the colon are matched, not the line number after it.
    EXPECT_NE(r.output.find("data_level.csv:"), std::string::npos) << r.output;
    EXPECT_FALSE(ReachedLobby(r));
}
