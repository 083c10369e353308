// The island's terrain from a handful of numbers: an elliptic island of gentle hills, a beach falling to
// the sea floor, and ponds. Deterministic on every machine (integer hashing, no library random).
#pragma once

#include "engine/geometry/HeightField.h"

#include <cstdint>
#include <vector>

namespace moorwake::game {

struct PondShape {
    float x = 0.0f;
    float z = 0.0f;
    float radius = 5.0f;
    float depth = 1.0f; // below the land height at the pond's middle
};

struct IslandTerrainParams {
    uint32_t seed = 1;
    float originX = 0.0f;
    float originZ = 0.0f;
    float cellSize = 2.0f;
    int columns = 2;
    int rows = 2;
    float centerX = 0.0f;
    float centerZ = 0.0f;
    float radiusX = 50.0f;
    float radiusZ = 50.0f;
    float landHeight = 2.0f; // mean height inland; hills vary around it, ponds are cut into it
    float seaFloor = -4.0f;
    float shoreWidth = 0.15f; // fraction of the radii over which the land falls to the sea floor
    float hillHeight = 1.0f;  // from lowest dip to highest top of the larger hills
    float hillSize = 24.0f;   // distance between hilltops, roughly
    std::vector<PondShape> ponds;
};

engine::HeightField GenerateIslandTerrain(const IslandTerrainParams& params);
// The height of the generated surface at a world point before it is sampled onto the grid.
float IslandHeight(const IslandTerrainParams& params, float x, float z);

} // namespace moorwake::game
