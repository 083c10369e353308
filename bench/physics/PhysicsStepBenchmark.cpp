// Cost of one fixed step of match physics on the island: six characters moving (five humans and the
// T-Rex), spears in flight, the map's water and a dozen pick-up triggers, and the T-Rex's bite contact.
#include "game/map/MapColliders.h"
#include "game/map/MapReader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

namespace {

using namespace moorwake;

constexpr float DT = 0.02f;

struct Match {
    game::MapAsset map =
        game::ReadMapFile(std::filesystem::path(MOORWAKE_ASSET_DIR) / "maps" / "moor_island.json");
    engine::PhysicsWorld physics;
    game::MapColliders colliders{physics, map.geometry, Counting()};
    std::vector<engine::BodyId> characters;
    std::vector<engine::BodyId> spears;
    engine::BodyId bite;
    std::vector<engine::OverlapHit> near;
    int64_t contacts = 0;
    int step = 0;

    engine::TriggerCallbacks Counting() {
        engine::TriggerCallbacks c;
        c.onEnter = [this](const engine::Contact&) { ++contacts; };
        c.onExit = [this](const engine::Contact&) { ++contacts; };
        return c;
    }

    Match() {
        for (size_t i = 0; i < map.spawnPoints.size(); ++i) {
            engine::ControllerDesc d;
            const bool dino = i == 0;
            d.radius = dino ? 1.0f : 0.4f;
            d.height = dino ? 3.0f : 1.8f;
            d.footPosition = (dino ? map.jail : map.spawnPoints[i]) + glm::vec3(0.0f, 0.05f, 0.0f);
            d.info.layer = dino ? engine::layers::DINO_CHAR : engine::layers::HUMAN_CHAR;
            d.onHit = [this](const engine::ControllerHit&) { ++contacts; };
            characters.push_back(physics.AddController(d));
        }
        for (const auto& zones : {map.foodZones, map.activeItemZones}) {
            for (const auto& z : zones) {
                physics.AddTrigger(engine::CollisionShape::Sphere(0.6f),
                                   {z + glm::vec3(0.0f, 0.6f, 0.0f), {}}, {engine::layers::ITEM, "Item", {}},
                                   Counting());
            }
        }
        bite = physics.AddTrigger(engine::CollisionShape::Sphere(1.2f), {},
                                  {engine::layers::DEFAULT, "Bite", {}}, Counting());
        for (int i = 0; i < 4; ++i) {
            engine::RigidBodyDesc spear;
            spear.shape = engine::CollisionShape::Capsule(0.05f, 1.2f);
            spear.mass = 0.5f;
            spear.continuous = true;
            spear.info.layer = engine::layers::BULLET;
            spear.onCollision = [this](const engine::Contact&) { ++contacts; };
            spears.push_back(physics.AddRigidBody(spear));
        }
    }

    void Step(bool moveCharacters = true) {
        const float t = static_cast<float>(step) * DT;
        for (size_t i = 0; moveCharacters && i < characters.size(); ++i) {
            // Each walks a wide circle at running speed, the T-Rex at walking speed.
            const float heading = 0.3f * t + static_cast<float>(i);
            const float speed = i == 0 ? 2.0f : 4.0f;
            physics.Move(characters[i], glm::vec3(std::cos(heading), 0.0f, std::sin(heading)) * speed * DT +
                                            glm::vec3(0, -12.0f * DT, 0));
        }
        const glm::vec3 rex = physics.BodyPose(characters[0]).position;
        physics.SetPose(bite, {rex + glm::vec3(0.0f, 1.5f, 1.2f), {}});
        // A spear thrown from a human every half second, each spear in flight for two seconds.
        if (step % 25 == 0) {
            const size_t s = static_cast<size_t>(step / 25) % spears.size();
            const glm::vec3 from =
                physics.BodyPose(characters[1 + s % 5]).position + glm::vec3(0.0f, 1.5f, 0.0f);
            physics.SetPose(spears[s], {from, {}});
            physics.SetVelocity(spears[s], glm::normalize(rex - from) * 15.0f + glm::vec3(0.0f, 3.0f, 0.0f));
        }
        physics.Step(DT);
        // The roar's look-up, as the T-Rex does it.
        near.clear();
        physics.OverlapSphere(rex, 6.0f, engine::LayerBit(engine::layers::HUMAN_CHAR), near);
        ++step;
    }
};

void BM_MatchPhysicsStep(benchmark::State& state) {
    Match match;
    for (int i = 0; i < 50; ++i)
        match.Step(); // settle on the ground
    for (auto _ : state)
        match.Step();
    state.counters["contacts/step"] =
        benchmark::Counter(static_cast<double>(match.contacts) / static_cast<double>(match.step));
    state.counters["bodies"] = static_cast<double>(match.physics.BodyCount());
}
BENCHMARK(BM_MatchPhysicsStep)->Unit(benchmark::kMicrosecond);

// The same step with the characters standing: what the world costs without the controllers' sweeps.
void BM_MatchPhysicsStepCharactersStill(benchmark::State& state) {
    Match match;
    for (int i = 0; i < 50; ++i)
        match.Step();
    for (auto _ : state)
        match.Step(false);
}
BENCHMARK(BM_MatchPhysicsStepCharactersStill)->Unit(benchmark::kMicrosecond);

// One walking move of one human across the island's terrain.
void BM_ControllerMove(benchmark::State& state) {
    Match match;
    for (int i = 0; i < 50; ++i)
        match.Step();
    float t = 0.0f;
    for (auto _ : state) {
        t += DT;
        match.physics.Move(match.characters[1],
                           glm::vec3(std::cos(0.3f * t), 0.0f, std::sin(0.3f * t)) * 4.0f * DT +
                               glm::vec3(0, -12.0f * DT, 0));
    }
}
BENCHMARK(BM_ControllerMove)->Unit(benchmark::kMicrosecond);

} // namespace
