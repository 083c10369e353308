// One load run: rooms of headless clients over real ENet sockets; latencies measured from send to relay.
#include "LoadRun.h"

#include <sys/epoll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "LatencyHistogram.h"
#include "ProcessStats.h"
#include "netsvc/client/NetClient.h"
#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/transport/EnetClientTransport.h"

namespace moorwake::netsvc::load {
namespace {

using SteadyClock = std::chrono::steady_clock;

int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now().time_since_epoch())
        .count();
}

constexpr int32_t SCENE_VIEW = 1;
constexpr int MAX_BUFFERED_PER_BOT = 40;
const std::string APP_VERSION = "load";

struct Shared {
    std::atomic<bool> measuring{false};
    std::atomic<bool> stop{false};
    std::atomic<int> inRoom{0};
    std::atomic<int> unreachable{0}; // clients whose connect attempt failed
    std::atomic<uint64_t> errors{0};
    std::mutex errorMutex;
    std::vector<std::string> errorSamples;
    std::atomic<int64_t> connectBudgetUs{0};

    void Error(const std::string& what) {
        ++errors;
        std::lock_guard lock(errorMutex);
        if (errorSamples.size() < 10) errorSamples.push_back(what);
    }
};

struct ThreadStats {
    uint64_t wakeups = 0;
    LatencyHistogram states;
    LatencyHistogram calls;
    TransportStats atStart;
    TransportStats atEnd;
};

class Bot final : public NetClientListener {
  public:
    Bot(const LoadOptions& options, uint16_t port, std::string roomName, int index, Shared& shared,
        ThreadStats& stats, std::mt19937& rng)
        : Bot(options,
              std::make_unique<EnetClientTransport>(EnetClientOptions{options.host, port, 10000, 15000}),
              std::move(roomName), index, shared, stats, rng) {}

    Bot(const LoadOptions& options, std::unique_ptr<EnetClientTransport> link, std::string roomName,
        int index, Shared& shared, ThreadStats& stats, std::mt19937& rng)
        : options(options), roomName(std::move(roomName)), index(index), shared(shared), stats(stats),
          rng(rng), socket(link.get()), client(std::move(link), Settings()) {
        client.SetListener(this);
        ViewHandler scene;
        scene.onCall = [this](const RpcCall& call) { return OnCall(call); };
        client.RegisterView(SCENE_VIEW, scene);
        for (int actor = 1; actor <= options.clientsPerRoom + 4; ++actor) {
            ViewHandler object;
            object.onState = [this](const StateUpdate& update) { OnState(update); };
            object.onCall = [this](const RpcCall& call) { return OnCall(call); };
            client.RegisterView(actor * VIEW_ID_BLOCK + 1, object);
        }
    }

    bool Creator() const { return index == 0; }
    bool InRoom() const { return client.InRoom(); }

    // The socket to wait on, and the one registered for it so far.
    int SocketHandle() const { return socket->SocketHandle(); }
    int registered = -1;

    // Takes in what arrived and answers the transport's timers.
    void Service() { client.Service(); }
    // The earliest time this bot next has something to send.
    int64_t NextDueUs() const { return phase == Phase::Playing ? std::min(nextStateUs, nextCallUs) : 0; }

    // The bot's own step. creatorInRoom: the room exists, so the others may join.
    void Tick(int64_t nowUs, bool creatorInRoom) {
        switch (phase) {
        case Phase::Idle: {
            // Connects are paced so the server's handshake queue is not flooded at once.
            int64_t budget = shared.connectBudgetUs.load();
            const int64_t step = 1000000 / std::max(1, options.connectsPerSecond);
            if (budget > nowUs) return;
            if (!shared.connectBudgetUs.compare_exchange_strong(budget,
                                                                std::max(budget, nowUs - 100000) + step))
                return;
            client.ConnectUsingSettings(APP_VERSION, "", "bot" + std::to_string(index), "");
            phase = Phase::Connecting;
            return;
        }
        case Phase::Connecting:
            return;
        case Phase::Connected:
            if (Creator()) {
                client.CreateRoom(
                    roomName, RoomOptions{static_cast<uint8_t>(options.clientsPerRoom), false, true, true});
                phase = Phase::Joining;
            } else if (creatorInRoom) {
                client.JoinRoom(roomName);
                phase = Phase::Joining;
            }
            return;
        case Phase::Joining:
            return;
        case Phase::Playing:
            Play(nowUs);
            return;
        case Phase::Failed:
            return;
        }
    }

    void OnConnectedToMaster() override { phase = Phase::Connected; }
    void OnJoinedRoom() override {
        phase = Phase::Playing;
        ++shared.inRoom;
        view = client.Instantiate("Bot", {0, 0, 0}, {});
        std::uniform_int_distribution<int64_t> phaseUs(0, 1000000);
        nextStateUs = NowUs() + phaseUs(rng) / static_cast<int64_t>(std::max(1.0, options.stateRate));
        nextCallUs = NowUs() + phaseUs(rng);
    }
    void OnDisconnected(DisconnectCause cause) override {
        if (!shared.stop) shared.Error(std::string("disconnected: ") + DisconnectCauseName(cause));
        if (phase == Phase::Playing) --shared.inRoom;
        if (phase == Phase::Connecting) ++shared.unreachable;
        phase = Phase::Failed;
    }
    void OnJoinRoomFailed(int32_t code, const std::string& m) override { Failed("join", code, m); }
    void OnCreateRoomFailed(int32_t code, const std::string& m) override { Failed("create", code, m); }
    void OnOperationFailed(Operation op, int32_t code, const std::string& m) override {
        shared.Error("operation " + std::to_string(static_cast<int>(op)) +
                     " refused: " + std::to_string(code) + " " + m);
    }

    NetClient& Client() { return client; }

  private:
    enum class Phase { Idle, Connecting, Connected, Joining, Playing, Failed };

    static NetClientSettings Settings() {
        NetClientSettings s;
        s.sendRate =
            0; // every message leaves at once: the relay latency is the server's, not a batching delay
        s.serializationRate = 0;
        s.backgroundThread = false;
        s.log = [](const std::string&) {};
        return s;
    }

    void Failed(const char* what, int32_t code, const std::string& message) {
        shared.Error(std::string(what) + " failed: " + std::to_string(code) + " " + message);
        phase = Phase::Failed;
    }

    void Play(int64_t nowUs) {
        if (view != 0 && nowUs >= nextStateUs) {
            nextStateUs += static_cast<int64_t>(1e6 / options.stateRate);
            if (nextStateUs < nowUs) nextStateUs = nowUs; // fell behind: do not burst
            const float t = static_cast<float>(nowUs % 100000000) / 1e6F;
            client.SendState(view, {Vec3{t, 0.0F, -t}, Vec3{0.0F, t, 0.0F}, 0.5F, int64_t{nowUs}});
        }
        if (options.callRate > 0 && nowUs >= nextCallUs) {
            nextCallUs += static_cast<int64_t>(1e6 / options.callRate);
            if (nextCallUs < nowUs) nextCallUs = nowUs;
            const int kind = static_cast<int>(rng() % 10);
            ++calls;
            if (kind < 7) {
                client.Rpc(SCENE_VIEW, "RPCMove", RpcTarget::AllViaServer, {int64_t{nowUs}, int32_t{calls}});
            } else if (kind == 7 && buffered < MAX_BUFFERED_PER_BOT) {
                ++buffered;
                client.Rpc(view, "RPCMark", RpcTarget::AllBufferedViaServer, {int64_t{nowUs}, uint8_t{3}});
            } else if (kind == 8) {
                client.SetLocalPlayerProperties({{"key_gameState", int32_t{calls % 7}}});
            } else {
                client.Rpc(SCENE_VIEW, "RPCSendChat", RpcTarget::Others,
                           {int64_t{nowUs}, std::string("gg wp")});
            }
        }
    }

    bool OnCall(const RpcCall& call) {
        if (shared.measuring && !call.args.empty())
            if (const auto* sent = std::get_if<int64_t>(&call.args[0])) stats.calls.Add(NowUs() - *sent);
        return true;
    }
    void OnState(const StateUpdate& update) {
        if (shared.measuring && update.values.size() == 4)
            if (const auto* sent = std::get_if<int64_t>(&update.values[3])) stats.states.Add(NowUs() - *sent);
    }

    const LoadOptions& options;
    std::string roomName;
    int index;
    Shared& shared;
    ThreadStats& stats;
    std::mt19937& rng;
    EnetClientTransport* socket; // owned by client
    NetClient client;
    Phase phase = Phase::Idle;
    int32_t view = 0;
    int64_t nextStateUs = 0;
    int64_t nextCallUs = 0;
    int32_t calls = 0;
    int buffered = 0;
};

struct RoomOfBots {
    std::vector<std::unique_ptr<Bot>> bots;
};

TransportStats Sum(const TransportStats& a, const TransportStats& b) {
    return {a.messagesIn + b.messagesIn, a.messagesOut + b.messagesOut, a.bytesIn + b.bytesIn,
            a.bytesOut + b.bytesOut,     a.datagramsIn + b.datagramsIn, a.datagramsOut + b.datagramsOut};
}

// messagesIn counts the server's messages one by one, bundled or not; the transport's count is in bundles.
TransportStats Totals(std::vector<RoomOfBots>& rooms) {
    TransportStats total;
    for (auto& room : rooms)
        for (auto& bot : room.bots) {
            TransportStats link = bot->Client().TransportCounters();
            link.messagesIn = bot->Client().MessagesReceived();
            total = Sum(total, link);
        }
    return total;
}

// A bot whose socket is new (connected, redirected) is waited on from now on.
void Register(int epoll, Bot& bot) {
    const int socket = bot.SocketHandle();
    if (socket == bot.registered) return;
    if (bot.registered >= 0) epoll_ctl(epoll, EPOLL_CTL_DEL, bot.registered, nullptr);
    bot.registered = socket;
    if (socket < 0) return;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = &bot;
    epoll_ctl(epoll, EPOLL_CTL_ADD, socket, &event);
}

void BotThread(const LoadOptions& options, int threadIndex, Shared& shared, ThreadStats& stats,
               std::atomic<int>& snapshot) {
    std::mt19937 rng(static_cast<uint32_t>(threadIndex * 7919 + 1));
    std::vector<RoomOfBots> rooms;
    for (int r = threadIndex; r < options.rooms; r += options.threads) {
        const uint16_t port = options.ports[static_cast<size_t>(r) % options.ports.size()];
        RoomOfBots room;
        for (int i = 0; i < options.clientsPerRoom; ++i)
            room.bots.push_back(
                std::make_unique<Bot>(options, port, "load-" + std::to_string(r), i, shared, stats, rng));
        rooms.push_back(std::move(room));
    }
    // The thread sleeps in epoll until a socket has something or a bot has something to send; every bot is
    // also serviced every TIMER_PASS_US for the transport's own timers (pings, resends, time-outs).
    constexpr int64_t TIMER_PASS_US = 20000;
    const int epoll = epoll_create1(EPOLL_CLOEXEC);
    std::vector<epoll_event> events(256);
    int64_t nextTimerPassUs = 0;
    int seenSnapshot = 0;
    while (!shared.stop) {
        int64_t now = NowUs();
        int64_t nextDueUs = now + TIMER_PASS_US;
        if (now >= nextTimerPassUs) {
            for (auto& room : rooms)
                for (auto& bot : room.bots)
                    bot->Service();
            nextTimerPassUs = now + TIMER_PASS_US;
        }
        for (auto& room : rooms) {
            const bool creatorIn = room.bots.front()->InRoom();
            for (auto& bot : room.bots) {
                if (bot->NextDueUs() <= now) {
                    bot->Tick(now, creatorIn);
                    bot->Service(); // what the step queued leaves now
                }
                Register(epoll, *bot);
                nextDueUs = std::min(nextDueUs, std::max(bot->NextDueUs(), now + 1000));
            }
        }
        nextDueUs = std::min(nextDueUs, nextTimerPassUs);
        // The main thread asks for counters at the window's edges.
        if (const int want = snapshot.load(); want != seenSnapshot) {
            (want == 1 ? stats.atStart : stats.atEnd) = Totals(rooms);
            seenSnapshot = want;
        }
        // Sleeps until the next send or until a socket is readable, then services only the ready ones.
        for (now = NowUs(); now < nextDueUs && !shared.stop; now = NowUs()) {
            const int waitMs = static_cast<int>((nextDueUs - now + 999) / 1000);
            const int ready = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), waitMs);
            for (int i = 0; i < ready; ++i)
                static_cast<Bot*>(events[static_cast<size_t>(i)].data.ptr)->Service();
            ++stats.wakeups;
            if (ready == 0) break;
        }
    }
    close(epoll);
    for (auto& room : rooms)
        for (auto& bot : room.bots)
            bot->Client().Disconnect();
}

class HostileHandler final : public TransportHandler {
  public:
    void OnConnected(PeerId) override { up = true; }
    void OnDisconnected(PeerId, bool) override { down = true; }
    void OnReceived(PeerId, std::span<const uint8_t>) override {}
    bool up = false;
    bool down = false;
};

// Clients that introduce themselves, open a room of their own and then send malformed, oversized and
// forbidden packets; each is dropped by the server and comes back. Polite ones send a well-formed call
// instead and hang up themselves, so a run can tell the cost of the churn from the cost of the malformed
// packets.
void HostileThread(const LoadOptions& options, Shared& shared, std::atomic<uint64_t>& packets,
                   std::atomic<uint64_t>& drops) {
    struct Hostile {
        std::unique_ptr<EnetClientTransport> transport;
        HostileHandler handler;
        int64_t nextUs = 0;
        int generation = 0;
    };
    std::mt19937 rng(99);
    std::vector<Hostile> hostiles(static_cast<size_t>(options.hostileClients));
    const std::vector<uint8_t> oversized(6000, 0x41);
    auto start = [&](Hostile& h, size_t i) {
        h.transport = std::make_unique<EnetClientTransport>(
            EnetClientOptions{options.host, options.ports[i % options.ports.size()], 5000, 10000});
        h.handler = HostileHandler{};
        h.transport->Start();
        ++h.generation;
    };
    for (size_t i = 0; i < hostiles.size(); ++i)
        start(hostiles[i], i);
    while (!shared.stop) {
        const int64_t now = NowUs();
        for (size_t i = 0; i < hostiles.size(); ++i) {
            Hostile& h = hostiles[i];
            bool wasUp = h.handler.up;
            h.transport->Poll(0, h.handler);
            if (h.handler.down) {
                ++drops;
                start(h, i);
                continue;
            }
            if (!wasUp && h.handler.up) {
                const std::string room = "hostile-" + std::to_string(i) + "-" + std::to_string(h.generation);
                h.transport->Send(
                    EncodeMessage(ClientMessage{ConnectRequest{PROTOCOL_VERSION, APP_VERSION, "", "x", ""}}),
                    Delivery::Reliable);
                h.transport->Send(
                    EncodeMessage(ClientMessage{CreateRoomRequest{room, 6, false, true, false}}),
                    Delivery::Reliable);
                h.nextUs = now + 50000;
            }
            if (!h.handler.up || now < h.nextUs) continue;
            h.nextUs = now + static_cast<int64_t>(1e6 / options.hostileRate);
            ++packets;
            if (options.politeChurn) {
                h.transport->Send(
                    EncodeMessage(ClientMessage{RpcRequest{
                        RpcTarget::AllViaServer, 0, SCENE_VIEW, "RPCMove", {int64_t{now}, int32_t{0}}}}),
                    Delivery::Reliable);
                h.transport.reset(); // hangs up at once, as a closed app does
                ++drops;
                start(h, i);
                continue;
            }
            switch (rng() % 4) {
            case 0: {
                std::vector<uint8_t> junk(1 + rng() % 200);
                for (auto& b : junk)
                    b = static_cast<uint8_t>(rng());
                h.transport->Send(junk, Delivery::Reliable);
                break;
            }
            case 1:
                h.transport->Send(oversized, Delivery::Unreliable);
                break;
            case 2:
                h.transport->Send(EncodeMessage(ClientMessage{DestroyRequest{2001}}), Delivery::Reliable);
                h.transport->Send(EncodeMessage(ClientMessage{StateRequest{3001, 1, {}}}),
                                  Delivery::Reliable);
                break;
            default:
                h.transport->Send(std::vector<uint8_t>{0x96, 0x09, 0x09}, Delivery::Reliable);
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

LoadReport RunLoad(const LoadOptions& options) {
    LoadReport report;
    report.clients = options.rooms * options.clientsPerRoom;
    Shared shared;
    const ProcessSample baseline = SampleProcess(options.serverPid);
    std::vector<ThreadStats> stats(static_cast<size_t>(options.threads));
    std::atomic<int> snapshot{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < options.threads; ++t)
        threads.emplace_back(BotThread, std::cref(options), t, std::ref(shared),
                             std::ref(stats[static_cast<size_t>(t)]), std::ref(snapshot));

    const auto connectDeadline =
        SteadyClock::now() + std::chrono::duration<double>(options.connectTimeoutSeconds);
    // Every client either in its room or refused at the door ends the wait early (no server there).
    while (shared.inRoom < report.clients && shared.inRoom + shared.unreachable < report.clients &&
           SteadyClock::now() < connectDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (shared.inRoom == 0) {
        if (shared.errors == 0) shared.Error("no client reached its room in time");
        shared.stop = true;
        for (auto& t : threads)
            t.join();
        report.errors = shared.errors.load();
        report.errorSamples = shared.errorSamples;
        return report;
    }
    std::fprintf(stderr, "%d of %d clients in their rooms; warming up\n", shared.inRoom.load(),
                 report.clients);

    std::atomic<uint64_t> hostilePackets{0};
    std::atomic<uint64_t> hostileDrops{0};
    std::thread hostile;
    if (options.hostileClients > 0)
        hostile = std::thread(HostileThread, std::cref(options), std::ref(shared), std::ref(hostilePackets),
                              std::ref(hostileDrops));
    std::this_thread::sleep_for(std::chrono::duration<double>(options.warmupSeconds));

    const ProcessSample before = SampleProcess(options.serverPid);
    const ProcessSample selfBefore = SampleProcess(static_cast<int>(getpid()));
    snapshot = 1;
    shared.measuring = true;
    const auto windowStart = SteadyClock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(options.durationSeconds));
    shared.measuring = false;
    snapshot = 2;
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - windowStart).count();
    const ProcessSample after = SampleProcess(options.serverPid);
    const ProcessSample selfAfter = SampleProcess(static_cast<int>(getpid()));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // let every thread take its closing counters
    report.clientsInRoom = shared.inRoom.load();
    shared.stop = true;
    for (auto& t : threads)
        t.join();
    if (hostile.joinable()) hostile.join();

    LatencyHistogram states;
    LatencyHistogram calls;
    TransportStats start;
    TransportStats end;
    for (ThreadStats& s : stats) {
        states.Merge(s.states);
        calls.Merge(s.calls);
        start = Sum(start, s.atStart);
        end = Sum(end, s.atEnd);
    }
    report.stateSamples = states.Count();
    report.stateP50Ms = states.PercentileMs(0.50);
    report.stateP99Ms = states.PercentileMs(0.99);
    report.stateMaxMs = states.MaxMs();
    report.callSamples = calls.Count();
    report.callP50Ms = calls.PercentileMs(0.50);
    report.callP99Ms = calls.PercentileMs(0.99);
    report.callMaxMs = calls.MaxMs();
    // What the clients sent the server received, and the other way round.
    report.serverMessagesInPerSecond = static_cast<double>(end.messagesOut - start.messagesOut) / seconds;
    report.serverMessagesOutPerSecond = static_cast<double>(end.messagesIn - start.messagesIn) / seconds;
    report.serverBytesInPerSecond = static_cast<double>(end.bytesOut - start.bytesOut) / seconds;
    report.serverBytesOutPerSecond = static_cast<double>(end.bytesIn - start.bytesIn) / seconds;
    report.serverDatagramsInPerSecond = static_cast<double>(end.datagramsOut - start.datagramsOut) / seconds;
    report.serverDatagramsOutPerSecond = static_cast<double>(end.datagramsIn - start.datagramsIn) / seconds;
    report.loadgenCores = (selfAfter.cpuSeconds - selfBefore.cpuSeconds) / seconds;
    uint64_t wakeups = 0;
    for (const ThreadStats& s : stats)
        wakeups += s.wakeups;
    report.loadgenWakeupsPerSecond = static_cast<double>(wakeups) / seconds;
    report.errors = shared.errors.load();
    report.errorSamples = shared.errorSamples;
    report.hostilePackets = hostilePackets.load();
    report.hostileDrops = hostileDrops.load();
    if (before.valid && after.valid) {
        report.serverMeasured = true;
        report.serverCpuPercent = 100.0 * (after.cpuSeconds - before.cpuSeconds) / seconds;
        report.serverRssMb = static_cast<double>(after.rssKb) / 1024.0;
        report.serverBaselineRssMb = static_cast<double>(baseline.rssKb) / 1024.0;
        if (report.clientsInRoom > 0)
            report.serverKbPerUser = static_cast<double>(after.rssKb - baseline.rssKb) / report.clientsInRoom;
    }
    return report;
}

std::string FormatReport(const LoadOptions& o, const LoadReport& r) {
    char text[2048];
    std::snprintf(
        text, sizeof text,
        "rooms %d x %d clients (%d in rooms), state %.1f/s and calls %.1f/s per client, %.1f s measured\n"
        "state relay latency  p50 %.2f ms  p99 %.2f ms  max %.2f ms  (%llu samples)\n"
        "call relay latency   p50 %.2f ms  p99 %.2f ms  max %.2f ms  (%llu samples)\n"
        "server messages in %.0f/s out %.0f/s, bytes in %.0f/s out %.0f/s, datagrams in %.0f/s out %.0f/s\n"
        "errors among well-formed clients: %llu\n"
        "hostile packets sent %llu, hostile clients dropped %llu\n",
        o.rooms, o.clientsPerRoom, r.clientsInRoom, o.stateRate, o.callRate, o.durationSeconds, r.stateP50Ms,
        r.stateP99Ms, r.stateMaxMs, static_cast<unsigned long long>(r.stateSamples), r.callP50Ms, r.callP99Ms,
        r.callMaxMs, static_cast<unsigned long long>(r.callSamples), r.serverMessagesInPerSecond,
        r.serverMessagesOutPerSecond, r.serverBytesInPerSecond, r.serverBytesOutPerSecond,
        r.serverDatagramsInPerSecond, r.serverDatagramsOutPerSecond,
        static_cast<unsigned long long>(r.errors), static_cast<unsigned long long>(r.hostilePackets),
        static_cast<unsigned long long>(r.hostileDrops));
    std::string out = text;
    const double messagesOut = r.serverMessagesOutPerSecond;
    std::snprintf(text, sizeof text,
                  "server datagrams out per delivered message %.3f\n"
                  "load generator %.2f cores (%.2f per 1000 clients), %.0f wake-ups/s over %d threads\n",
                  messagesOut > 0 ? r.serverDatagramsOutPerSecond / messagesOut : 0.0, r.loadgenCores,
                  r.clientsInRoom > 0 ? r.loadgenCores * 1000.0 / r.clientsInRoom : 0.0,
                  r.loadgenWakeupsPerSecond, o.threads);
    out += text;
    for (const std::string& e : r.errorSamples)
        out += "  error: " + e + "\n";
    if (r.serverMeasured) {
        std::snprintf(
            text, sizeof text,
            "server CPU %.1f%% of one core, memory %.1f MB (%.1f MB before the clients), %.2f KB per user\n",
            r.serverCpuPercent, r.serverRssMb, r.serverBaselineRssMb, r.serverKbPerUser);
        out += text;
        if (messagesOut > 0) {
            std::snprintf(text, sizeof text, "server CPU per delivered message %.2f us\n",
                          r.serverCpuPercent / 100.0 * 1e6 / messagesOut);
            out += text;
        }
    }
    return out;
}

} // namespace moorwake::netsvc::load
