// Camera rays against the scene's static colliders.
#include "game/character/CameraObstacles.h"

#include "engine/core/Layers.h"
#include "engine/physics/WorldPhysics.h"

namespace moorwake::game {

CameraRayFn CameraObstacles(engine::World& world) {
    engine::PhysicsWorld* physics = &engine::Physics(world);
    const engine::LayerMask mask =
        engine::LayerBit(engine::layers::DEFAULT) | engine::LayerBit(engine::layers::TERRAIN);
    return [physics, mask](engine::Vec3 from, engine::Vec3 dir, float maxDistance) -> std::optional<float> {
        const auto hit = physics->Raycast(from, dir, maxDistance, mask);
        if (!hit) return std::nullopt;
        return hit->distance;
    };
}

} // namespace moorwake::game
