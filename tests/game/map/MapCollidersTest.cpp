// The map in physics: water counted volume by volume, and a cage that holds the T-Rex only while closed.
#include "game/map/MapColliders.h"
#include "game/map/MapReader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace moorwake::game {
namespace {

// Moves character controllers by hand among the bodies that MapColliders adds to a PhysicsWorld.
// The first test builds a small flat map, steps the world so that the water callbacks run, and
// compares the running count at set x positions. The second uses the shipped map and calls only
// Move, then judges by the distance from the jail whether the bars held.
constexpr float DT = 1.0f / 30.0f;

TEST(MapCollidersTest, WaterIsCountedPerVolumeSoOverlapsAndSeamsAddUp) {
    engine::MapGeometry map;
    map.terrain.origin = {-20.0f, -20.0f};
    map.terrain.cellSize = 2.0f;
    map.terrain.columns = 21;
    map.terrain.rows = 21;
    // Flat ground at height 1. The 21 samples per side, 2 apart from -20, end at 20, so the walk
    // from x = -3 to 17 has ground under it.
    map.terrain.heights.assign(21 * 21, 1.0f);
    map.water.push_back({"Shallows", {0.0f, 0.0f, -5.0f}, {10.0f, 1.5f, 5.0f}});
    map.water.push_back({"Pool", {5.0f, 0.0f, -5.0f}, {15.0f, 1.5f, 5.0f}});
    engine::PhysicsWorld physics;
    engine::ControllerDesc d;
    d.footPosition = {-3.0f, 1.0f, 0.0f};
    d.info.layer = engine::layers::HUMAN_CHAR;
    const engine::BodyId human = physics.AddController(d);
    int waterIdx = 0;
    engine::TriggerCallbacks water;
    water.onEnter = [&](const engine::Contact& c) {
        ASSERT_EQ(physics.Info(c.self)->tag, WATER_TAG);
        // A count rather than a flag: leaving Shallows at x = 10 takes it from 2 to 1 while Pool
        // still holds the character.
        if (c.other == human) ++waterIdx;
    };
    water.onExit = [&](const engine::Contact& c) {
        if (c.other == human) --waterIdx;
    };
    MapColliders colliders(physics, map, water);
    std::vector<std::pair<float, int>> seen; // (x, waterIdx) when passing these x
    const float probes[] = {-1.5f, 3.0f, 7.5f, 12.5f, 17.0f};
    size_t next = 0;
    for (int i = 0; i < 200 && next < std::size(probes); ++i) {
        physics.Move(human, {4.0f * DT, -12.0f * DT, 0.0f});
        physics.Step(DT);
        const float x = physics.BodyPose(human).position.x;
        // Probes lie at least 1.5 from the nearest water edge, so overshooting one by a single
        // move of 4 / 30 = 0.13 does not change the count.
        if (x >= probes[next]) seen.emplace_back(probes[next++], waterIdx);
    }
    const std::vector<std::pair<float, int>> expected = {
        {-1.5f, 0}, {3.0f, 1}, {7.5f, 2}, {12.5f, 1}, {17.0f, 0}};
    EXPECT_EQ(seen, expected);
}

TEST(MapCollidersTest, TheClosedCageHoldsTheTRexAndTheOpenOneLetsItOut) {
    const MapAsset map = ReadMapFile(std::filesystem::path(MOORWAKE_ASSET_DIR) / "maps" / "moor_island.json");
    engine::PhysicsWorld physics;
    MapColliders colliders(physics, map.geometry);
    engine::ControllerDesc rex;
    rex.radius = 1.0f;
    rex.height = 3.0f;
    rex.footPosition = map.jail + glm::vec3(0.0f, 0.05f, 0.0f);
    rex.info.layer = engine::layers::DINO_CHAR;
    const engine::BodyId dino = physics.AddController(rex);
    const auto distance = [&] {
        const glm::vec3 p = physics.BodyPose(dino).position;
        return std::hypot(p.x - map.jail.x, p.z - map.jail.z);
    };
    colliders.SetCageClosed(true);
    for (const glm::vec3 dir : {glm::vec3(1, 0, 0), glm::vec3(0.6f, 0, 0.8f), glm::vec3(-0.7f, 0, -0.7f)}) {
        for (int i = 0; i < 90; ++i)
            physics.Move(dino, dir * 4.0f * DT + glm::vec3(0.0f, -12.0f * DT, 0.0f));
        EXPECT_LT(distance(), 3.0f) << "never past the ring of bars";
    }
    colliders.SetCageClosed(false);
    // 90 moves of 0.13 give 12 of travel, so even a start 3 out on the far side can end near 9,
    // past the 6 asked for.
    for (int i = 0; i < 90; ++i)
        physics.Move(dino, glm::vec3(4.0f * DT, -12.0f * DT, 0.0f));
    EXPECT_GT(distance(), 6.0f);
}

} // namespace
} // namespace moorwake::game
