// moorwake-fill: clients that each open a room and buffer calls in it until the server refuses, to fill a
// worker to its memory budget; reports what was kept and how the server refused.
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fstream>

#include <CLI/CLI.hpp>

#include "netsvc/client/NetClient.h"
#include "netsvc/transport/EnetClientTransport.h"

namespace {

using namespace moorwake::netsvc;
using Clock = std::chrono::steady_clock;

// The callbacks only set flags, and main's loop acts on them. A refusal of 0 means none so far,
// and a later code replaces an earlier one. The client is declared last and so destroyed first,
// while the flags it may report to still exist.
struct Filler : NetClientListener {
    void OnConnectedToMaster() override { connected = true; }
    void OnDisconnected(DisconnectCause) override { gone = true; }
    void OnJoinedRoom() override { inRoom = true; }
    void OnCreateRoomFailed(int32_t code, const std::string&) override { refusal = code; }
    void OnOperationFailed(Operation, int32_t code, const std::string&) override { refusal = code; }
    bool connected = false;
    bool gone = false;
    bool inRoom = false;
    int32_t refusal = 0;
    int sent = 0;
    std::unique_ptr<NetClient> client;
};

// The resident memory of a process, in KiB, from the kernel's own account; -1 when it cannot be read.
long ResidentKib(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // rfind at position 0 tests for a prefix. Past those six characters stol skips the blanks and
    // stops at the unit, so "VmRSS:   1234 kB" gives 1234. A process that has ended has no such
    // file, and the loop then reads nothing.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Moorwake memory fill: buffered calls until the server refuses"};
    std::string host = "127.0.0.1";
    uint16_t port = 20100;
    int clients = 160;
    std::size_t callBytes = 3800;
    double callsPerSecond = 50;
    double seconds = 60;
    app.add_option("--host", host, "server address");
    app.add_option("--port", port, "server port")->required();
    app.add_option("--clients", clients, "clients, each in a room of its own")->check(CLI::Range(1, 4000));
    app.add_option("--call-bytes", callBytes, "text carried by each buffered call")
        ->check(CLI::Range(1, 3900));
    app.add_option("--calls-per-second", callsPerSecond,
                   "buffered calls per client per second, under the rate limit");
    app.add_option("--seconds", seconds, "longest run");
    double holdSeconds = 3;
    app.add_option("--hold", holdSeconds, "seconds the full server is held before the clients leave");
    int serverPid = 0;
    app.add_option("--server-pid", serverPid, "the server's process id, for its resident memory");
    // Returns from main here on --help or a bad or missing option, before any client exists.
    CLI11_PARSE(app, argc, argv);
    // Taken before the first client connects, as the baseline for the figure printed after the
    // hold.
    const long residentBefore = serverPid > 0 ? ResidentKib(serverPid) : -1;

    std::vector<std::unique_ptr<Filler>> fillers;
    for (int i = 0; i < clients; ++i) {
        auto f = std::make_unique<Filler>();
        NetClientSettings settings;
        settings.sendRate = 0;
        settings.log = [](const std::string&) {};
        f->client = std::make_unique<NetClient>(
            std::make_unique<EnetClientTransport>(EnetClientOptions{host, port, 5000, 10000}), settings);
        // The client gets a plain pointer to its filler, so fillers are held by unique_ptr: their
        // addresses stay put while the vector grows.
        f->client->SetListener(f.get());
        f->client->ConnectUsingSettings("fill", "", "filler" + std::to_string(i), "");
        fillers.push_back(std::move(f));
    }
    // Texts are at most a kilobyte each on the wire, so a call carries its bytes in several.
    ValueList args;
    // The default 3800 bytes become four texts of 1000, 1000, 1000 and 800.
    for (std::size_t left = callBytes; left > 0;) {
        const std::size_t part = left < 1000 ? left : 1000;
        args.emplace_back(std::string(part, 'x'));
        left -= part;
    }
    const auto start = Clock::now();
    // At the default 50 calls per second this is 20 ms.
    const auto gap = std::chrono::duration<double>(1.0 / callsPerSecond);
    auto nextCall = start;
    std::size_t done = 0;
    while (Clock::now() - start < std::chrono::duration<double>(seconds) && done < fillers.size()) {
        const bool callNow = Clock::now() >= nextCall;
        // Steps on from the planned time rather than from now, so calls delayed by a slow pass are
        // caught up in the next ones and the average rate holds. A pass still sends at most one
        // call per client.
        if (callNow) nextCall += std::chrono::duration_cast<Clock::duration>(gap);
        // Recounted on each pass, because finished fillers are visited again and would otherwise
        // be added repeatedly.
        done = 0;
        for (std::size_t i = 0; i < fillers.size(); ++i) {
            Filler& f = *fillers[i];
            // Comes before the finished check, so refused clients are still serviced and keep
            // their rooms while the others go on filling.
            f.client->Service();
            if (f.gone || f.refusal != 0) {
                ++done;
                continue;
            }
            // No flag records that a room was asked for; the state test is what has to hold back a
            // second request until OnJoinedRoom or a refusal arrives.
            if (f.connected && !f.inRoom && f.client->State() == ClientState::ConnectedToMaster)
                f.client->CreateRoom("fill-" + std::to_string(i), {.maxPlayers = 1, .isVisible = false});
            if (f.inRoom && callNow) {
                f.client->Rpc(1, "RPCFill", RpcTarget::AllBufferedViaServer, args);
                // Counts calls handed to the client, so those the server went on to refuse are
                // included.
                ++f.sent;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Servicing goes on during the hold, so the second memory reading below is taken while the
    // clients are still there.
    const auto holdUntil = Clock::now() + std::chrono::duration<double>(holdSeconds);
    while (Clock::now() < holdUntil) {
        for (auto& f : fillers)
            f->client->Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (serverPid > 0)
        std::printf("server resident memory %ld KiB before, %ld KiB full\n", residentBefore,
                    ResidentKib(serverPid));
    // Ordered by code, which is also the print order. A client that was refused and then lost its
    // link counts in both totals.
    std::map<int32_t, int> refusals;
    long long sent = 0;
    int lost = 0;
    for (const auto& f : fillers) {
        sent += f->sent;
        lost += f->gone ? 1 : 0;
        if (f->refusal != 0) ++refusals[f->refusal];
    }
    // The size covers only the text carried: 16000 calls of 3800 bytes print as 58.0 MiB. The time
    // runs from the start of filling and includes the hold.
    std::printf("clients %d, buffered calls sent %lld of %zu bytes (%.1f MiB), links lost %d, %.1f s\n",
                clients, sent, callBytes,
                static_cast<double>(sent) * static_cast<double>(callBytes) / (1024.0 * 1024.0), lost,
                std::chrono::duration<double>(Clock::now() - start).count());
    for (const auto& [code, count] : refusals)
        std::printf("refused with %d: %d clients\n", code, count);
    return 0;
}
