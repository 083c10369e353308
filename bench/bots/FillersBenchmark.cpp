// Cost of one frame of a listed match with five fillers, with and without the island's twelve bots: one
// person's World (in bot mode, the bots' navigation step, bodies and work) with the five fillers' brains and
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
FillerMatch Start(bool withBots) {
    sim::SimOptions o;
    o.minPlayerCnt = 6;
    o.fillerWaitTime = 1;
    o.gameWaitingTime = 1;
    FillerMatch m;
    m.harness = std::make_unique<sim::SimHarness>(o);
    m.me = &m.harness->AddPeer();
    m.me->Statics().SetIsAIMode(withBots);
    m.me->Press("RandomMatchBtn");
    m.harness->RunUntil([&] { return m.me->State() == game::GameState::InGame; }, 60.0);
    m.harness->RunFor(12.0); // the cage opens: everyone hunts, eats and flees
    return m;
}

bool Running(FillerMatch& m) {
    return m.me->InMatchScene() && m.me->State() == game::GameState::InGame;
}

void FillerMatchFrame(benchmark::State& state, bool withBots) {
    FillerMatch m = Start(withBots);
    if (!Running(m) || m.me->Rules()->State().fillerList.size() != 5) {
        state.SkipWithError("the filler match did not start");
        return;
    }
    int64_t matches = 1;
    for (auto _ : state) {
        m.harness->Step();
        if (!Running(m)) {
            state.PauseTiming();
            m = Start(withBots);
            ++matches;
            state.ResumeTiming();
        }
    }
    state.counters["navAgents"] = static_cast<double>(engine::Navigation(m.me->World()).AgentCount());
    state.counters["fillers"] = static_cast<double>(m.me->Rules()->State().fillerList.size());
    state.counters["matches"] = static_cast<double>(matches);
}
void BM_FillerMatchFrameFiveFillersTwelveBots(benchmark::State& state) {
    FillerMatchFrame(state, true);
}
// The same match without the island's bots: the difference is the bots' share of the frame.
void BM_FillerMatchFrameFiveFillersNoBots(benchmark::State& state) {
    FillerMatchFrame(state, false);
}
BENCHMARK(BM_FillerMatchFrameFiveFillersTwelveBots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillerMatchFrameFiveFillersNoBots)->Unit(benchmark::kMicrosecond);

} // namespace
