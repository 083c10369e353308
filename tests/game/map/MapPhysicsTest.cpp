// The map as a scene component: colliders in the World's physics while it lives, water felt by the
// characters that wade in, and a load that stops on a broken file.
#include "game/map/MapPhysics.h"
#include "engine/core/World.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/WorldPhysics.h"

#include <gtest/gtest.h>

namespace moorwake::game {
namespace {

// Puts the shipped map into a World as a MapPhysics component and lets a character stand on it.
// The character's body lives in the same PhysicsWorld and carries a reference to its scene object,
// so water contacts found during World::Step reach the Wader there. The map has to be added first,
// because the character is placed from its points. The second test checks that a failed load
// throws out of adding the component.
const std::filesystem::path MAP_FILE =
    std::filesystem::path(MOORWAKE_ASSET_DIR) / "maps" / "moor_island.json";

// What a character does with water: counts the volumes tagged "Water" it is inside.
class Wader : public engine::Component, public engine::ContactReceiver {
  public:
    // Must be set before the first trigger arrives, since IsWater uses it directly; the test does
    // so while adding the component.
    engine::PhysicsWorld* physics = nullptr;
    int waterIdx = 0;
    void OnTriggerEnter(const engine::Contact& c) override { waterIdx += IsWater(c) ? 1 : 0; }
    void OnTriggerExit(const engine::Contact& c) override { waterIdx -= IsWater(c) ? 1 : 0; }

  private:
    // Looks at the other body of the contact and wants both the tag and the layer to match. A body
    // without info counts as no water.
    bool IsWater(const engine::Contact& c) const {
        const engine::BodyInfo* info = physics->Info(c.other);
        return info != nullptr && info->tag == WATER_TAG && c.otherLayer == engine::layers::WATER;
    }
};

engine::WorldOptions Manual() {
    engine::WorldOptions o;
    o.clock = std::make_unique<engine::ManualClock>();
    return o;
}

TEST(MapPhysicsTest, TheSceneMapStandsInTheWorldsPhysicsAndItsWaterIsFelt) {
    engine::World world(Manual());
    auto& mapObject = world.CreateObject("Map");
    // The file is set in this callback because the load happens while the component is being
    // added; Map() is read right after, before any step.
    auto& mapPhysics = mapObject.AddComponentWith<MapPhysics>([](MapPhysics& m) { m.file = MAP_FILE; });
    engine::PhysicsWorld& physics = engine::Physics(world);
    const MapAsset& map = mapPhysics.Map();

    auto& human = world.CreateObject("Human");
    auto& wader = human.AddComponentWith<Wader>([&](Wader& w) { w.physics = &physics; });
    engine::ControllerDesc d;
    d.footPosition = map.spawnPoints[3] + glm::vec3(0.0f, 1.0f, 0.0f);
    d.info = {engine::layers::HUMAN_CHAR, "Player", human.SelfRef()};
    const engine::BodyId body = physics.AddController(d);
    // One second of standing still, in which the character has to drop the 1 m it was placed above
    // the ground and settle.
    for (int i = 0; i < 60; ++i) {
        physics.SimpleMove(body, glm::vec3(0.0f), 1.0f / 60.0f);
        world.Step(1.0 / 60.0);
    }
    EXPECT_TRUE(physics.IsGrounded(body));
    EXPECT_NEAR(physics.BodyPose(body).position.y, map.spawnPoints[3].y, 0.05f);
    EXPECT_EQ(wader.waterIdx, 0);

    const auto standAt = [&](float x, float z) {
        physics.SetPose(body, {{x, map.geometry.terrain.HeightAt(x, z) + 0.03f, z}, {}});
        world.Step(1.0 / 60.0);
        world.Step(1.0 / 60.0);
        return wader.waterIdx;
    };
    const auto& pond = map.terrainParams.ponds.at(0);
    EXPECT_EQ(standAt(pond.x, pond.z), 1) << "in the pond";
    // Still 1 and not 2: the jump from pond to sea must deliver the pond's exit as well as the
    // sea's enter.
    EXPECT_EQ(standAt(map.jail.x, map.jail.z - 74.0f), 1) << "on the sea floor off the south shore";
    EXPECT_EQ(standAt(map.spawnPoints[0].x, map.spawnPoints[0].z), 0) << "back on land";

    const size_t withMap = physics.BodyCount();
    world.Destroy(mapObject);
    world.Step(1.0 / 60.0);
    // The character's body was added by the test and not by MapPhysics, so it outlives the map
    // object.
    EXPECT_EQ(physics.BodyCount(), 1u) << "of " << withMap << " bodies only the character is left";
}

TEST(MapPhysicsTest, ABrokenMapStopsTheLoadNamingTheFile) {
    engine::World world(Manual());
    auto& mapObject = world.CreateObject("Map");
    const auto missing = std::filesystem::path(MOORWAKE_ASSET_DIR) / "maps" / "no_such_island.json";
    try {
        mapObject.AddComponentWith<MapPhysics>([&](MapPhysics& m) { m.file = missing; });
        ADD_FAILURE() << "loaded";
    } catch (const MapError& e) {
        EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot be opened");
    }
}

} // namespace
} // namespace moorwake::game
