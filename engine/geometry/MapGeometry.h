// Everything solid or wet on a map, as plain values: what physics collides with, the renderer draws and a
// navigation mesh is built from.
#pragma once

#include "engine/geometry/HeightField.h"
#include "engine/geometry/Obstacle.h"
#include "engine/geometry/WaterVolume.h"

#include <vector>

namespace moorwake::engine {

struct MapGeometry {
    HeightField terrain;
    std::vector<WaterVolume> water;
    std::vector<Obstacle> obstacles;
};

} // namespace moorwake::engine
