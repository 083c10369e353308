// Cost of whole matches played by six autopilots: a room server and six client Worlds in one process on
// one manual clock, as the simulation tests run them. BM_FullMatch times one match from the dealing of
// the roles to its end (190 s of clock unless play ends it sooner) and reports how many times faster
// than real time it ran; BM_MatchStep times one 20-ms step of all six peers in the middle of a match,
// with food and items lying about, spears and grenades in flight and their effects playing.
#include "SimHarness.h"

#include "game/character/Autopilot.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharHandler.h"
#include "game/match/Item.h"
#include "game/match/ObjectPooler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace moorwake;

constexpr int PEERS = 6;

struct Match {
    sim::SimHarness h{[] {
        sim::SimOptions o;
        o.gameWaitingTime = 8; // all six are in before the countdown ends
        return o;
    }()};
    std::vector<sim::SimPeer*> peers;
    bool ready = false;

    Match() {
        for (int i = 0; i < PEERS; ++i) {
            sim::SimPeer& p = h.AddPeer();
            p.Press("RandomMatchBtn");
            h.RunUntil([&] { return p.InMatchScene() && p.State() != game::GameState::None; }, 10.0);
            auto pilot = std::make_shared<game::Autopilot>();
            p.World().EmplaceService<game::CharCommandSource>().next = [pilot](const game::CharHandler& me) {
                return pilot->Next(me);
            };
            peers.push_back(&p);
        }
        ready = h.RunUntil([&] { return AllIn(game::GameState::InGame); }, 40.0);
    }
    bool AllIn(game::GameState s) {
        return std::all_of(peers.begin(), peers.end(), [&](sim::SimPeer* p) { return p->State() == s; });
    }
    bool Ended() {
        return std::all_of(peers.begin(), peers.end(),
                           [](sim::SimPeer* p) { return !p->record.ends.empty(); });
    }
    // What lies about on the first peer: items on the ground and characters alive.
    std::pair<int, int> Census() {
        int items = 0;
        int living = 0;
        engine::World& w = peers[0]->World();
        for (engine::GameObject* obj : w.Objects()) {
            if (!obj->ActiveInHierarchy()) continue;
            if (obj->GetComponent<game::Item>() != nullptr) ++items;
            if (auto* c = obj->GetComponent<game::CharHandler>(); c != nullptr && !c->IsDeath()) ++living;
        }
        return {items, living};
    }
};

void BM_FullMatch(benchmark::State& state) {
    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        Match m;
        if (!m.ready) {
            state.SkipWithError("the six peers never got into the match");
            return;
        }
        const double from = m.h.Now();
        const auto start = std::chrono::steady_clock::now();
        m.h.RunUntil([&] { return m.Ended(); }, 200.0);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        simulated += m.h.Now() - from;
        wall += seconds;
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = simulated / wall;
}
BENCHMARK(BM_FullMatch)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_MatchStep(benchmark::State& state) {
    Match m;
    if (!m.ready) {
        state.SkipWithError("the six peers never got into the match");
        return;
    }
    // Out of the cage and half a minute into the hunt: pick-ups lie about and weapons fly.
    m.h.RunFor(40.0);
    const auto [items, living] = m.Census();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        m.h.Step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["items_at_start"] = items;
    state.counters["living_at_start"] = living;
    // One peer's World: its physics, characters, items, projectiles, effects and network work.
    state.counters["per_peer_us"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * PEERS);
}
// 40 s of play: long enough for a steady figure, short enough to stay inside the clock.
BENCHMARK(BM_MatchStep)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
