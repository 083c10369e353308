// A real redis-server for tests: its own folder, a free port, no persistence; stopped, killed or restarted on
// the same port.
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "netsvc/redis/RedisLink.h"

extern char** environ;

namespace moorwake::netsvc::test {

// A port nothing listens on right now, of that socket type.
inline uint16_t FreePort(int type) {
    const int s = socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

class RedisProcess {
  public:
    RedisProcess() : port(FreePort(SOCK_STREAM)) {
        folder = std::filesystem::temp_directory_path() /
                 ("moorwake-redis-" + std::to_string(getpid()) + "-" + std::to_string(port));
        std::filesystem::create_directories(folder);
    }
    ~RedisProcess() {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Starts it and waits until it answers; false when it does not within ten seconds.
    bool Start() {
        std::vector<std::string> args{"redis-server",
                                      "--port",
                                      std::to_string(port),
                                      "--bind",
                                      "127.0.0.1",
                                      "--save",
                                      "",
                                      "--appendonly",
                                      "no",
                                      "--dir",
                                      folder.string(),
                                      "--logfile",
                                      (folder / "redis.log").string()};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid, "redis-server", nullptr, nullptr, argv.data(), environ) != 0) {
            pid = -1;
            return false;
        }
        for (int i = 0; i < 200; ++i) {
            try {
                RedisLink probe(RedisAddress{"127.0.0.1", port}, 200);
                return true;
            } catch (const std::exception&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return false;
    }
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port); }

    uint16_t port;

  private:
    std::filesystem::path folder;
    pid_t pid = -1;
};

} // namespace moorwake::netsvc::test
