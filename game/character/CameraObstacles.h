// The obstacles a camera is kept in front of, asked of the scene's physics: the island's trees, rocks and
// cage bars (while the cage stands) and the ground; never characters, items or water.
#pragma once

#include "game/character/CameraRig.h"

namespace moorwake::engine {
class World;
}

namespace moorwake::game {

CameraRayFn CameraObstacles(engine::World& world);

} // namespace moorwake::game
