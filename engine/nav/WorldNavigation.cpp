// Hooks a navigation world into its World's fixed step.
#include "engine/nav/WorldNavigation.h"

#include "engine/core/World.h"

namespace moorwake::engine {

WorldNavigation::WorldNavigation(World& world) {
    stepHook = world.fixedStepHooks.Subscribe([this](float dt) { nav.Step(dt); });
}

NavWorld& Navigation(World& world) {
    if (auto* existing = world.FindService<WorldNavigation>()) return existing->Nav();
    return world.EmplaceService<WorldNavigation>(world).Nav();
}

} // namespace moorwake::engine
