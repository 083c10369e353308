// Where the island's props and water surfaces go, from the map's obstacles and water volumes; plain values.
#pragma once

#include "engine/geometry/MapGeometry.h"
#include "engine/render/DrawList.h"

#include <string>
#include <vector>

namespace moorwake::engine::render {

// One prop model placed in the world: the art's name and the matrix that makes it the obstacle's size.
struct PropPlacement {
    std::string prop;
    glm::mat4 model{1.0f};
};

// Trees ("tree_pine" or "tree_round", as tall as their capsule), rocks ("rock_0".."rock_2", as wide as their
// sphere or box) and one "cage" fitted round the bars of the cage group. Obstacles of other groups are
// colliders without a model and are left out.
std::vector<PropPlacement> PlaceObstacles(const std::vector<Obstacle>& obstacles);

// One blended surface per water volume at its top, covering its footprint; the first volume is taken as
// the sea and reaches `seaMargin` further out on every side so the horizon is water. That outer ring is
// four opaque surfaces: past the map there is no sea floor to see through to.
std::vector<Water> WaterSurfaces(const std::vector<WaterVolume>& volumes, float seaMargin);

// The sea level the ground is coloured against: the top of the first volume, 0 without water.
float SeaLevel(const std::vector<WaterVolume>& volumes);

} // namespace moorwake::engine::render
