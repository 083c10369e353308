// A real PostgreSQL server for one test: initdb and pg_ctl in a temporary folder, on a free port, as an
// unprivileged user when the test runs as root (the server refuses root). Stopped at the end.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace moorwake::testkit {

class PostgresScratch {
  public:
    PostgresScratch() {
        bin = FindBin();
        if (bin.empty()) {
            why = "PostgreSQL's programs are not installed (scripts/install-deps installs them)";
            return;
        }
        dir = std::filesystem::temp_directory_path() /
              ("moorwake-pg-" + std::to_string(getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            if (pw == nullptr) pw = getpwnam("nobody");
            if (pw == nullptr) {
                why = "running as root with neither a postgres nor a nobody user";
                return;
            }
            asUser = std::string("runuser -u ") + pw->pw_name + " -- ";
            if (chown(dir.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                why = "cannot hand the scratch folder to " + std::string(pw->pw_name);
                return;
            }
        }
        port = FreePort();
        const std::string data = (dir / "data").string();
        if (!Run(bin + "/initdb -D " + data + " -U moorwake --auth=trust -E UTF8 --no-sync > " +
                 (dir / "initdb.log").string() + " 2>&1")) {
            why = "initdb failed; see " + (dir / "initdb.log").string();
            return;
        }
        if (!Run(bin + "/pg_ctl -D " + data + " -l " + (dir / "server.log").string() + " -w -t 60 -o \"-p " +
                 std::to_string(port) + " -k " + dir.string() + " -c listen_addresses=127.0.0.1\" start > " +
                 (dir / "pg_ctl.log").string() + " 2>&1")) {
            why = "pg_ctl start failed; see " + (dir / "server.log").string();
            return;
        }
        running = true;
    }
    ~PostgresScratch() {
        if (running)
            Run(bin + "/pg_ctl -D " + (dir / "data").string() + " -m immediate -w stop > /dev/null 2>&1");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    PostgresScratch(const PostgresScratch&) = delete;
    PostgresScratch& operator=(const PostgresScratch&) = delete;

    bool Running() const { return running; }
    const std::string& WhyNot() const { return why; }
    // A new empty database on the server, by its URL.
    std::string NewDatabase() {
        const std::string name = "moorwake_" + std::to_string(databases++);
        Run(bin + "/createdb -h 127.0.0.1 -p " + std::to_string(port) + " -U moorwake " + name +
            " > /dev/null 2>&1");
        return Url(name);
    }
    std::string Url(const std::string& db) const {
        return "postgresql://moorwake@127.0.0.1:" + std::to_string(port) + "/" + db;
    }

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    bool Run(const std::string& command) const { return std::system((asUser + command).c_str()) == 0; }
    static std::string FindBin() {
        std::string best;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            const auto candidate = e.path() / "bin";
            if (std::filesystem::exists(candidate / "initdb") && candidate.string() > best)
                best = candidate.string();
        }
        return best;
    }
    static int FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        close(fd);
        return ntohs(addr.sin_port);
    }

    std::string bin;
    std::filesystem::path dir;
    std::string asUser;
    std::string why;
    int port = 0;
    int databases = 0;
    bool running = false;
};

} // namespace moorwake::testkit
