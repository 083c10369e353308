// Runs one of the built programs as a child process with its output in files, and waits for its exit
// within a bound; a scratch folder for those files and a free port to point a program at.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace moorwake::integration {

inline std::string ProgramPath(const std::string& program) {
    return std::string(MOORWAKE_BIN_DIR) + "/" + program + "/" + program;
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A fresh folder for one test's files, removed at its end unless the test failed (the logs are the evidence).
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("moorwake-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!::testing::Test::HasFailure()) std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path path;
};

// A loopback UDP port nobody listens on (it was free a moment ago).
inline uint16_t UnusedUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

class ProgramRun {
  public:
    // Starts program (a folder name under the build's apps/) with args; stdout and stderr go to files in
    // dir named after tag. extraEnvironment ("NAME=value") is added to this process's environment.
    ProgramRun(const std::string& program, std::vector<std::string> args, const std::filesystem::path& dir,
               const std::string& tag, std::vector<std::string> extraEnvironment = {})
        : outFile(dir / (tag + ".out")), errFile(dir / (tag + ".err")) {
        std::filesystem::create_directories(dir);
        const std::string path = ProgramPath(program);
        args.insert(args.begin(), path);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string_view name(*e, std::strcspn(*e, "="));
            const bool replaced =
                std::any_of(extraEnvironment.begin(), extraEnvironment.end(), [&](const std::string& x) {
                    return x.starts_with(name) && x[name.size()] == '=';
                });
            if (!replaced) env.push_back(*e);
        }
        for (std::string& e : extraEnvironment)
            env.push_back(e.data());
        env.push_back(nullptr);
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ProgramRun() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return pid > 0; }

    // The exit code; -1 when killed by a signal, -2 when the bound passed first (the program is killed).
    int Wait(std::chrono::seconds bound) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (pid > 0 && std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(20 * 1000);
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
        return -2;
    }

    pid_t Pid() const { return pid; }
    // Sends a signal (SIGKILL: the program gets no chance to clean up).
    void Signal(int signal) const {
        if (pid > 0) kill(pid, signal);
    }
    // Polls stdout until it holds text; false when the bound passed or the program ended first.
    bool WaitForOut(const std::string& text, std::chrono::seconds bound) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < until) {
            if (Out().find(text) != std::string::npos) return true;
            int status = 0;
            if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return Out().find(text) != std::string::npos;
            }
            usleep(50 * 1000);
        }
        return false;
    }

    std::string Out() const { return ReadAll(outFile); }
    std::string Err() const { return ReadAll(errFile); }

    const std::filesystem::path outFile;
    const std::filesystem::path errFile;

  private:
    pid_t pid = -1;
};

} // namespace moorwake::integration
