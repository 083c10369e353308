// Triangle-soup helpers for building navigation geometry by hand (tests, simple obstacles).
#include "engine/nav/NavGeometry.h"

namespace moorwake::engine {

void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavGeometry::AddBox(Vec3 center, Vec3 h) {
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        vertices.push_back(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    }
    // Faces wound counter-clockwise when seen from outside.
    static constexpr uint32_t FACES[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                              {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6},
                                              {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (const auto& f : FACES) {
        indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
    }
}

} // namespace moorwake::engine
