// Turns a map's geometry into the triangle soup a navigation mesh is cut from, with deep water blocked.
#pragma once

#include "engine/geometry/MapGeometry.h"
#include "engine/nav/NavGeometry.h"

#include <string>
#include <vector>

namespace moorwake::engine {

struct NavMapOptions {
    // Ground under more water than this is not walkable (characters wade through shallower water).
    float maxWadeDepth = 1.0f;
    std::vector<std::string> skipGroups; // obstacle groups left out, such as an open cage
    int segments = 8;
};

NavGeometry NavGeometryFromMap(const MapGeometry& map, const NavMapOptions& options = {});

} // namespace moorwake::engine
