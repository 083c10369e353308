// The World's key service.
#include "engine/ui/UiInput.h"

#include "engine/core/World.h"

namespace moorwake::engine {

UiInput& UiInput::Of(World& world) {
    return world.Service<UiInput>();
}

} // namespace moorwake::engine
