// Map geometry as one list of triangles, for consumers that want meshes (a renderer, a navigation mesh).
#pragma once

#include "engine/geometry/MapGeometry.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace moorwake::engine {

// Triangles are index triples; for every triangle (a, b, c) the normal (b − a) × (c − a) points out of
// the solid (up for terrain), which is the winding a walkable-surface test expects.
struct TriangleSoup {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;

    size_t TriangleCount() const { return indices.size() / 3; }
    void Append(const TriangleSoup& other);
};

// Two triangles per cell, split the same way as HeightField::HeightAt.
TriangleSoup TerrainTriangles(const HeightField& field);
// Boxes exactly; capsules as upright prisms of `segments` sides over their full height; spheres as
// `segments`-sided latitude–longitude meshes.
TriangleSoup ObstacleTriangles(const Obstacle& obstacle, int segments = 8);

struct SoupOptions {
    bool terrain = true;
    bool obstacles = true;
    std::vector<std::string> skipGroups; // obstacle groups left out (an open cage, say)
    int segments = 8;
};
TriangleSoup ExportTriangles(const MapGeometry& map, const SoupOptions& options = {});

} // namespace moorwake::engine
