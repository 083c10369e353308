// Hooks a physics world into its World's fixed step.
#include "engine/physics/WorldPhysics.h"

#include "engine/core/World.h"

namespace moorwake::engine {

WorldPhysics::WorldPhysics(World& world, PhysicsSettings settings) : physics(settings) {
    stepHook = world.fixedStepHooks.Subscribe([this](float dt) { physics.Step(dt); });
}

PhysicsWorld& Physics(World& world) {
    if (auto* existing = world.FindService<WorldPhysics>()) return existing->Physics();
    return world.EmplaceService<WorldPhysics>(world).Physics();
}

} // namespace moorwake::engine
