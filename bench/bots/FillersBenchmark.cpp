// Cost of one frame of a listed match with five fillers and the island's twelve bots: one person's World in
// bot mode (navigation step for the bots, physics, the bots' work) with the five fillers' brains and
// characters on its master peer, plus the loopback room server's poll. The World is built again whenever
// its match ends, outside the timing.
#include "../../tests/sim/SimHarness.h"

#include "engine/nav/WorldNavigation.h"
#include "game/boot/GameManagerStatics.h"
#include "game/character/CharHandler.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace moorwake;

struct FillerMatch {
    std::unique_ptr<sim::SimHarness> harness;
    sim::SimPeer* me = nullptr;
};

// One person in a listed room of six seats: five fillers join after a second and the match runs.
FillerMatch Start() {
    sim::SimOptions o;
    o.minPlayerCnt = 6;
    o.fillerWaitTime = 1;
    o.gameWaitingTime = 1;
    FillerMatch m;
    m.harness = std::make_unique<sim::SimHarness>(o);
    m.me = &m.harness->AddPeer();
    m.me->Statics().SetIsAIMode(true);
    m.me->Press("RandomMatchBtn");
    m.harness->RunUntil([&] { return m.me->State() == game::GameState::InGame; }, 60.0);
    m.harness->RunFor(12.0); // the cage opens: everyone hunts, eats and flees
    return m;
}

bool Running(FillerMatch& m) {
    return m.me->InMatchScene() && m.me->State() == game::GameState::InGame;
}

void BM_FillerMatchFrameFiveFillersTwelveBots(benchmark::State& state) {
    FillerMatch m = Start();
    if (!Running(m) || m.me->Rules()->State().fillerList.size() != 5) {
        state.SkipWithError("the filler match did not start");
        return;
    }
    int64_t matches = 1;
    for (auto _ : state) {
        m.harness->Step();
        if (!Running(m)) {
            state.PauseTiming();
            m = Start();
            ++matches;
            state.ResumeTiming();
        }
    }
    state.counters["bots"] = static_cast<double>(engine::Navigation(m.me->World()).AgentCount());
    state.counters["fillers"] = static_cast<double>(m.me->Rules()->State().fillerList.size());
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_FillerMatchFrameFiveFillersTwelveBots)->Unit(benchmark::kMicrosecond);

} // namespace
