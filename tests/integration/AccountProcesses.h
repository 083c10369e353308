// The real account server as a child process (on a SQLite folder or a scratch PostgreSQL database) and the
// headless clients that press the cloud buttons against it.
#pragma once

#include "../accountsvc/PostgresScratch.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace moorwake::integration {

// Waits until the run's stdout holds text; false when the bound passes first.
inline bool WaitForOutput(const ProgramRun& run, const std::string& text, std::chrono::seconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        if (run.Out().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class AccountServerRun {
  public:
    // database: empty for SQLite under dir/accounts, else a postgresql:// URL.
    AccountServerRun(const std::filesystem::path& dir, const std::string& database, const std::string& tag) {
        std::vector<std::string> args{"--port",           "0", "--data-dir", (dir / "accounts").string(),
                                      "--hash-memory-mb", "8"};
        if (!database.empty()) {
            args.push_back("--database");
            args.push_back(database);
        }
        run = std::make_unique<ProgramRun>("moorwake-account-server", args, dir, tag);
        if (!WaitForOutput(*run, "listening on", std::chrono::seconds(60))) return;
        const std::string out = run->Out();
        const auto colon = out.find(':', out.find("listening on"));
        port = static_cast<uint16_t>(std::stoi(out.substr(colon + 1)));
    }
    bool Up() const { return port != 0; }
    uint16_t Port() const { return port; }
    std::string Endpoint() const { return "127.0.0.1:" + std::to_string(port); }
    ProgramRun& Run() { return *run; }

  private:
    std::unique_ptr<ProgramRun> run;
    uint16_t port = 0;
};

// "sqlite" or "postgresql": where a test's account server keeps its data. A PostgreSQL test starts its own
// server and skips, saying why, when the programs are missing.
class AccountStoreParam : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() != "postgresql") return;
        postgres = std::make_unique<testkit::PostgresScratch>();
        if (!postgres->Running()) GTEST_SKIP() << postgres->WhyNot();
        database = postgres->NewDatabase();
    }
    std::unique_ptr<testkit::PostgresScratch> postgres;
    std::string database;
};

} // namespace moorwake::integration
