// A World on a manual clock with the shipped island's navigation mesh, and helpers that place bots and
// stand-in threats on it.
#pragma once

#include "engine/core/World.h"
#include "engine/nav/WorldNavigation.h"
#include "engine/physics/WorldPhysics.h"
#include "game/bots/LobbyAI.h"
#include "game/map/MapNavigation.h"
#include "game/map/MapReader.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace moorwake::testkit {

// The map is read on the first call and shared by later ones. It lives until the program ends,
// which lets bots keep a pointer to its terrain.
inline const game::MapAsset& Island() {
    static const game::MapAsset map =
        game::ReadMapFile(std::filesystem::path(MOORWAKE_ASSET_DIR) / "maps" / "moor_island.json");
    return map;
}

// Takes the height from the terrain, so a test places things by x and z alone.
inline engine::Vec3 Ground(float x, float z) {
    return {x, Island().geometry.terrain.HeightAt(x, z), z};
}

inline float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Time moves only when a test steps the world, and the seed is fixed, so a run can be repeated
// frame by frame.
struct BotWorld {
    static constexpr double FRAME = 1.0 / 60.0;

    BotWorld() {
        engine::WorldOptions o;
        o.name = "bots";
        o.clock = std::make_unique<engine::ManualClock>();
        o.seed = 1;
        world = std::make_unique<engine::World>(std::move(o));
        engine::Physics(*world);
        game::LoadMapNavigation(Island(), "moor_island.json", engine::Navigation(*world));
    }

    // Builds a patrol zone as a parent with one child for each point; a bot is given the parent.
    engine::GameObject& Zone(const std::vector<engine::Vec3>& points) {
        engine::GameObject& parent = world->CreateObject("Zone");
        for (const engine::Vec3& p : points) {
            engine::GameObject& point = world->CreateObject("Point");
            point.transform().SetParent(&parent.transform());
            point.transform().SetPosition(p);
        }
        return parent;
    }

    // A bot tuned like the island's own, changed by `tune` before it wakes.
    game::LobbyAI& Bot(bool dino, engine::GameObject& zone, uint32_t seed,
                       const std::function<void(game::LobbyAI&)>& tune = {}) {
        // A bot stands on its own kind's layer and searches the other's: the T-Rex looks for
        // humans, and humans look for the T-Rex.
        engine::GameObject& obj = world->CreateObject(dino ? "DinoBot" : "HumanBot");
        obj.layer = dino ? engine::layers::DINO_CHAR : engine::layers::HUMAN_CHAR;
        // Added before the AI, whose setup needs a reference to it.
        auto& anim = obj.AddComponent<game::BotAnimator>();
        return obj.AddComponentWith<game::LobbyAI>([&](game::LobbyAI& ai) {
            const game::BotTuning& t = dino ? Island().bots.dino : Island().bots.human;
            ai.agentParams.speed = t.speed;
            ai.turnSpeed = t.turnSpeed;
            ai.detectRange = t.detectRange;
            ai.attackRange = t.attackRange;
            ai.angle = t.angle;
            ai.recovStaminaSec = t.recovStaminaSec;
            ai.decStaminaSec = t.decStaminaSec;
            ai.isDino = dino;
            ai.findLayer = engine::LayerBit(dino ? engine::layers::HUMAN_CHAR : engine::layers::DINO_CHAR);
            ai.terrain = &Island().geometry.terrain;
            ai.anim = anim.SelfRef<game::BotAnimator>();
            ai.patrolZoneParent = zone.SelfRef();
            ai.randomSeed = seed;
            // Runs last, so a test's values win over the island's. Calling an empty std::function
            // throws, hence the check.
            if (tune) tune(ai);
        });
    }

    // Something on the T-Rex's layer that is not a bot: a small kinematic ball the test moves by hand.
    struct Threat {
        // Not owned: the object belongs to the world.
        engine::GameObject* obj = nullptr;
        engine::BodyId body;
    };
    Threat AddThreat(engine::Vec3 at, int layer = engine::layers::DINO_CHAR) {
        Threat t;
        t.obj = &world->CreateObject("Threat");
        t.obj->layer = layer;
        engine::RigidBodyDesc desc;
        desc.shape = engine::CollisionShape::Sphere(0.1f);
        desc.kinematic = true;
        desc.useGravity = false;
        // The body carries the layer and a reference to its object, so the layer has to be given
        // here as well as on the object.
        desc.info = {layer, "Untagged", t.obj->SelfRef()};
        t.body = engine::Physics(*world).AddRigidBody(desc);
        MoveThreat(t, at);
        return t;
    }
    // Sets the object and its body together; moving one alone would leave physics and transform in
    // different places.
    void MoveThreat(const Threat& t, engine::Vec3 to) {
        t.obj->transform().SetPosition(to);
        engine::Physics(*world).SetPose(t.body, {to});
    }

    void Step() { world->Step(FRAME); }
    // Steps for `seconds`, calling `each` after every frame with the time since the call.
    void Run(double seconds, const std::function<void(double)>& each = {}) {
        // Adding 0.5 rounds to the nearest frame, so a quotient that falls just under 30 still
        // gives 30 frames.
        const int frames = static_cast<int>(seconds / FRAME + 0.5);
        for (int i = 1; i <= frames; ++i) {
            Step();
            // The time is computed from the frame number, so rounding errors do not add up over a
            // long run.
            if (each) each(i * FRAME);
        }
    }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        // Here the frame limit is cut, not rounded: 0.995 seconds is 59.7 frames and allows 59,
        // where Run would make 60.
        return world->RunUntil(done, static_cast<int>(maxSeconds / FRAME), FRAME);
    }

    std::unique_ptr<engine::World> world;
};

} // namespace moorwake::testkit
