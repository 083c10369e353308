// Worlds for the character tests: a manual clock stepped on the fixed step, the shipped island or a flat
// floor, and characters made of their movement and combat components.
#pragma once

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/WorldPhysics.h"
#include "game/character/CharCombat.h"
#include "game/character/CharDataCheck.h"
#include "game/character/CharMovement.h"
#include "game/character/CharSim.h"
#include "game/map/MapPhysics.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace moorwake::game::test {

inline const std::filesystem::path ISLAND_FILE =
    std::filesystem::path(MOORWAKE_ASSET_DIR) / "maps" / "moor_island.json";

inline std::unique_ptr<engine::World> ManualWorld() {
    engine::WorldOptions o;
    o.clock = std::make_unique<engine::ManualClock>();
    // A fixed seed keeps the world's random choices the same from run to run.
    o.seed = 7;
    // The options own the clock through a unique_ptr, so they can only be moved.
    return std::make_unique<engine::World>(std::move(o));
}

// One fixed step per frame.
inline void StepFor(engine::World& world, float seconds) {
    const float dt = world.GetTime().fixedDeltaTime;
    // The small margin keeps rounding in t from adding a step: at 0.02 s a step, 0.1 s is five
    // steps. A duration between steps rounds up, and zero takes none.
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
        world.Step(static_cast<double>(dt));
}

inline const MapAsset& LoadIsland(engine::World& world) {
    auto& mapObject = world.CreateObject("Map");
    // The path is set in the setup callback, before Map() is asked. The returned map must not be
    // used after the world is gone.
    return mapObject.AddComponentWith<MapPhysics>([](MapPhysics& m) { m.file = ISLAND_FILE; }).Map();
}

// A floor of 200 × 200 units at height 0.
inline void AddFloor(engine::World& world) {
    // The box takes half sizes: a centre at -0.5 with a half height of 0.5 puts the top at 0.
    engine::Physics(world).AddStatic(engine::CollisionShape::Box({100.0f, 0.5f, 100.0f}),
                                     {{0.0f, -0.5f, 0.0f}, {}}, {engine::layers::TERRAIN, "", {}});
}

struct Character {
    engine::GameObject* object = nullptr;
    CharMovement* movement = nullptr;
    CharCombat* combat = nullptr;
    CharSim* sim = nullptr;
    // The command of every step until it is changed; a stop or an emote is taken once.
    std::shared_ptr<CharCommand> command = std::make_shared<CharCommand>();
};

// The command source of a test's character.
inline std::function<CharCommand()> CommandOf(const std::shared_ptr<CharCommand>& command) {
    return [command] {
        const CharCommand now = *command;
        command->stop = false;
        command->emote.reset();
        return now;
    };
}

inline Character AddCharacter(engine::World& world, CharType type, engine::Vec3 feet, float heading = 0.0f,
                              bool isMine = true) {
    auto& o = world.CreateObject(type == CharType::T_Rex ? "T_Rex" : "Human");
    o.transform().SetPosition(feet);
    o.transform().localRotation = glm::angleAxis(glm::radians(heading), engine::Vec3(0.0f, 1.0f, 0.0f));
    Character c;
    c.object = &o;
    c.sim = &o.AddComponentWith<CharSim>([&](CharSim& s) {
        s.charData = LoadCharData(type);
        s.isMine = isMine;
        s.command = CommandOf(c.command);
    });
    c.movement = &o.AddComponentWith<CharMovement>([&](CharMovement& m) { m.charData = LoadCharData(type); });
    c.combat = &o.AddComponentWith<CharCombat>([&](CharCombat& k) {
        k.charType = type;
        k.isMine = isMine;
        k.sight = LoadCharData(type).sight;
    });
    return c;
}

// Height is ignored: (0, 0, 0) and (3, 9, 4) are 5 apart.
inline float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

} // namespace moorwake::game::test
