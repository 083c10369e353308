// Cost of the island's navigation: the mesh build at scene load, and one step of seventeen walkers
// (five fillers and twelve bots) that pick a new random destination whenever they arrive.
#include "engine/nav/NavMapGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "game/map/MapNavigation.h"
#include "game/map/MapReader.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace moorwake;

const game::MapAsset& Island() {
    // Read from disk on the first call only; both benchmarks first call it before their timed
    // loops, so file reading is never measured.
    static const game::MapAsset map =
        game::ReadMapFile(std::filesystem::path(MOORWAKE_ASSET_DIR) / "maps" / "moor_island.json");
    return map;
}

void BM_BuildIslandNavMesh(benchmark::State& state) {
    engine::NavMapOptions options;
    options.skipGroups = {"cage"};
    // Converted once up front, so the loop times the mesh build alone.
    const engine::NavGeometry geometry = engine::NavGeometryFromMap(Island().geometry, options);
    for (auto _ : state) {
        auto built = engine::BuildNavMeshData(geometry, engine::NavSettings{});
        benchmark::DoNotOptimize(built.data.data());
    }
}
BENCHMARK(BM_BuildIslandNavMesh)->Unit(benchmark::kMillisecond);

void BM_StepSeventeenWalkers(benchmark::State& state) {
    engine::NavWorld nav;
    game::LoadMapNavigation(Island(), "moor_island.json", nav);
    // The fixed seed repeats the same sequence of destinations from run to run.
    engine::Random random(42);
    std::vector<engine::NavAgentId> agents;
    for (int i = 0; i < 17; ++i) {
        // Walkers wrap around the spawn points: with ten of them, walker 12 would start at point
        // 2. The map needs at least one, or the modulo divides by zero.
        const auto start = Island().spawnPoints[static_cast<size_t>(i) % Island().spawnPoints.size()];
        agents.push_back(nav.AddAgent(start, {.speed = 3.5f}));
        nav.Agent(agents.back())->SetDestination(*nav.Mesh()->RandomPoint(random));
    }
    for (auto _ : state) {
        nav.Step(0.02f);
        for (auto id : agents) {
            engine::NavAgent* agent = nav.Agent(id);
            if (agent->HasPath()) continue;
            // Picking a destination is part of the timed work. When no point is found around the
            // walker, any point of the mesh serves instead.
            auto next = nav.Mesh()->RandomPointAround(agent->Position(), 30.0f, random);
            agent->SetDestination(next ? *next : *nav.Mesh()->RandomPoint(random));
        }
    }
}
BENCHMARK(BM_StepSeventeenWalkers)->Unit(benchmark::kMicrosecond);

} // namespace
