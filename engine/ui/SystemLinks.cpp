// The World's link service.
#include "engine/ui/SystemLinks.h"

#include "engine/core/World.h"

namespace moorwake::engine {

SystemLinks& SystemLinks::Of(World& world) {
    return world.Service<SystemLinks>();
}

} // namespace moorwake::engine
