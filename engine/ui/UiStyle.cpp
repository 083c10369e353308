// The World's control style.
#include "engine/ui/UiStyle.h"

#include "engine/core/World.h"

namespace moorwake::engine {

UiStyle& UiStyle::Of(World& world) {
    return world.Service<UiStyle>();
}

} // namespace moorwake::engine
