// The physics world of a World: made on first use, owned by that World and stepped on its fixed step
// (after the components' FixedUpdate), so contact callbacks run inside the fixed-step phase of the frame.
#pragma once

#include "engine/core/Event.h"
#include "engine/physics/PhysicsWorld.h"

namespace moorwake::engine {

class World;

class WorldPhysics {
  public:
    explicit WorldPhysics(World& world, PhysicsSettings settings = {});
    PhysicsWorld& Physics() { return physics; }

  private:
    PhysicsWorld physics;
    Subscription stepHook;
};

PhysicsWorld& Physics(World& world);

} // namespace moorwake::engine
