// The walkable surface and obstacles a navigation mesh is built from, as one triangle soup.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace moorwake::engine {

struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices; // three per triangle; (b - a) x (c - a) points up on walkable faces
    // Triangles whose index (indices / 3) is listed here are never walkable (water, the cage's bars).
    std::vector<uint32_t> blockedTriangles;

    void AddTriangle(Vec3 a, Vec3 b, Vec3 c);
    // An axis-aligned box standing on the ground, as twelve triangles.
    void AddBox(Vec3 center, Vec3 halfExtents);
};

} // namespace moorwake::engine
