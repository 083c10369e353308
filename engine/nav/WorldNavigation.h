// The navigation world of a World: made on first use, owned by that World, its agents stepped on the World's
// fixed step, so every peer's walkers advance at the same rate whatever its frame rate.
#pragma once

#include "engine/core/Event.h"
#include "engine/nav/NavWorld.h"

namespace moorwake::engine {

class World;

class WorldNavigation {
  public:
    explicit WorldNavigation(World& world);
    NavWorld& Nav() { return nav; }

  private:
    NavWorld nav;
    Subscription stepHook;
};

NavWorld& Navigation(World& world);

} // namespace moorwake::engine
