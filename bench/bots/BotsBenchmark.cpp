// Cost of one fixed-step frame of a World running the island's twelve bots (eleven humans and the T-Rex):
// navigation step, physics step with the T-Rex's trigger, the bots' per-frame work and their routines.
// The T-Rex eats its way through the humans, so the World is built again every simulated minute.
#include "engine/core/World.h"
#include "engine/nav/WorldNavigation.h"
#include "engine/physics/WorldPhysics.h"
#include "game/bots/LobbyAI.h"
#include "game/bots/MapBots.h"
#include "game/map/MapNavigation.h"
#include "game/map/MapReader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace moorwake;

constexpr double FRAME = 0.02; // one fixed step per frame
constexpr int FRAMES_PER_WORLD = 3000;

const game::MapAsset& Island() {
    static const game::MapAsset map =
        game::ReadMapFile(std::filesystem::path(MOORWAKE_ASSET_DIR) / "maps" / "moor_island.json");
    return map;
}

std::unique_ptr<engine::World> IslandWithBots(uint32_t seed) {
    engine::WorldOptions o;
    o.name = "bench";
    o.clock = std::make_unique<engine::ManualClock>();
    o.seed = seed;
    auto world = std::make_unique<engine::World>(std::move(o));
    engine::Physics(*world);
    game::LoadMapNavigation(Island(), "moor_island.json", engine::Navigation(*world));
    game::BuildMapBots(*world, Island(), seed).root->SetActive(true);
    for (int i = 0; i < 100; ++i)
        world->Step(FRAME); // past the first frame's starts
    return world;
}

void BM_BotStepTwelveBots(benchmark::State& state) {
    uint32_t seed = 1;
    auto world = IslandWithBots(seed);
    int frames = 0;
    int64_t living = 0;
    for (auto _ : state) {
        world->Step(FRAME);
        if (++frames == FRAMES_PER_WORLD) {
            state.PauseTiming();
            living += static_cast<int64_t>(engine::Navigation(*world).AgentCount());
            world = IslandWithBots(++seed);
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["botsAliveAfterAMinute"] = seed > 1 ? static_cast<double>(living) / (seed - 1) : 12.0;
}
BENCHMARK(BM_BotStepTwelveBots)->Unit(benchmark::kMicrosecond);

} // namespace
