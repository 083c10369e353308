// Sign-ins and saves per second: an account server in this process on loopback, one client calling it in
// turn, on each store. Sign-ins use the deployed hash cost (Argon2id, 64 MiB, 2 passes), so they measure
// the hash; saves measure the store's durable commit. Pin the process to one core with taskset.
#include "accountsvc/AccountServer.h"
#include "accountsvc/client/AccountClient.h"
#include "tests/accountsvc/PostgresScratch.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>

namespace {
using namespace moorwake;

struct Served {
    explicit Served(const std::string& store) {
        if (store == "postgresql") {
            postgres = std::make_unique<testkit::PostgresScratch>();
            if (!postgres->Running()) return;
            settings.store.database = postgres->NewDatabase();
        }
        dir = std::filesystem::temp_directory_path() /
              ("moorwake-account-bench-" + store + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        settings.store.dataDir = dir.string();
        settings.threads = 1;
        server = std::make_unique<accountsvc::AccountServer>(settings);
        server->Start();
        client = std::make_unique<accountsvc::AccountClient>(
            accountsvc::AccountEndpoint{"127.0.0.1", server->Port()});
    }
    ~Served() {
        client.reset();
        server.reset();
        std::filesystem::remove_all(dir);
    }
    std::unique_ptr<testkit::PostgresScratch> postgres;
    std::filesystem::path dir;
    accountsvc::AccountServerSettings settings;
    std::unique_ptr<accountsvc::AccountServer> server;
    std::unique_ptr<accountsvc::AccountClient> client;
};

const char* StoreName(int64_t i) {
    return i == 0 ? "sqlite" : "postgresql";
}

void SignIns(benchmark::State& state) {
    Served s(StoreName(state.range(0)));
    if (!s.server) {
        state.SkipWithError("no PostgreSQL");
        return;
    }
    s.client->SignIn("bench", "moor and mire 42"); // the account exists: every sign-in verifies a hash
    for (auto _ : state) {
        const auto a = s.client->SignIn("bench", "moor and mire 42");
        if (a.status != accountsvc::CallStatus::Ok) state.SkipWithError("sign-in refused");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(StoreName(state.range(0)));
}

void Saves(benchmark::State& state) {
    Served s(StoreName(state.range(0)));
    if (!s.server) {
        state.SkipWithError("no PostgreSQL");
        return;
    }
    const auto in = s.client->SignIn("bench", "moor and mire 42");
    int64_t revision = 0;
    int corn = 0;
    for (auto _ : state) {
        ++corn;
        const nlohmann::json p{{"nickname", "Bench"},
                               {"exp", corn},
                               {"corn", corn},
                               {"skinIdx", 0},
                               {"lockedSkins", {1, 2, 3}},
                               {"unlockedSkins", {4}},
                               {"lastAdViewDateTimeStr", ""},
                               {"todayAdViewCnt", 0},
                               {"rewardCorn", 0}};
        const auto a = s.client->Save("bench", in.token, "UserInfo", revision, corn, p.dump());
        if (a.status != accountsvc::CallStatus::Ok) state.SkipWithError("save refused");
        revision = a.cloud.revision;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(StoreName(state.range(0)));
}

BENCHMARK(SignIns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Saves)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
