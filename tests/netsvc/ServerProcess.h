// Starts the real moorwake-server program on a free port and stops it with SIGTERM.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Spawns the server with its standard output on a pipe, reads the printed lines to learn which
// ports the workers took, and later ends the process with a signal. Start hands over to ReadPorts,
// and the ports may be used only after it returned true. Stop and the destructor go by pid, where
// -1 means that there is nothing to stop.
extern char** environ;

namespace moorwake::netsvc::test {

class ServerProcess {
  public:
    // Returns false when the program did not start or did not say which ports its workers took.
    bool Start(std::vector<std::string> args, std::size_t workers = 1) {
        const std::string program = MOORWAKE_BIN_DIR "/moorwake-server/moorwake-server";
        args.insert(args.begin(), program);
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // These pointers refer to the strings in args, which must not change until the spawn is
        // done. The null pointer added last ends the list.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // If this process kept its copy of the write end, a read would never report the end of the
        // output after the server exits.
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            pid = -1;
            return false;
        }
        outFd = out[0];
        // When this fails the child may still be running. pid stays set, so Stop or the destructor
        // still ends it.
        return ReadPorts(workers);
    }

    // SIGTERM, then the exit status (-1 when it did not exit normally).
    int Stop() {
        if (pid <= 0) return -1;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        if (outFd >= 0) close(outFd);
        outFd = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // SIGKILL: the server vanishes without a word to anyone, as a crashed machine would.
    void Kill() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
        if (outFd >= 0) close(outFd);
        outFd = -1;
    }

    ~ServerProcess() { Stop(); }

    uint16_t port = 0;           // the first worker's
    std::vector<uint16_t> ports; // every worker's, in order

  private:
    bool ReadPorts(std::size_t workers) {
        std::string text;
        const std::string marker = "listening on UDP ";
        // Each round counts as 50 even when poll returns early, so the limit is 200 rounds and at
        // most about ten seconds of waiting.
        for (int waited = 0; waited < 10000 && ports.size() < workers; waited += 50) {
            pollfd fd{outFd, POLLIN, 0};
            if (poll(&fd, 1, 50) > 0) {
                char buffer[256];
                const ssize_t n = read(outFd, buffer, sizeof buffer);
                if (n <= 0) return false;
                text.append(buffer, static_cast<size_t>(n));
            }
            for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker)) {
                const auto end = text.find('\n', at);
                // The line is not complete yet, so it stays in text until a later read brings the
                // rest.
                if (end == std::string::npos) break;
                const std::string address = text.substr(at + marker.size(), end - at - marker.size());
                ports.push_back(static_cast<uint16_t>(std::stoi(address.substr(address.rfind(':') + 1))));
                text.erase(0, end + 1);
            }
        }
        if (ports.size() < workers || ports.front() == 0) return false;
        port = ports.front();
        return true;
    }

    pid_t pid = -1;
    int outFd = -1;
};

} // namespace moorwake::netsvc::test
