// Cuts a navigation mesh out of a triangle soup: voxelise, keep what an agent can stand on, make polygons.
#pragma once

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace moorwake::engine {

struct NavBuildResult {
    std::vector<uint8_t> data; // the mesh in the runtime's own tile format; empty when the build failed
    std::string error;         // why it failed, for the scene loader to report with the map's file name
    int polygonCount = 0;
    bool ok() const { return !data.empty(); }
};

NavBuildResult BuildNavMeshData(const NavGeometry& geometry, const NavSettings& settings);

} // namespace moorwake::engine
