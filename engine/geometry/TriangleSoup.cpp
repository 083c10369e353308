// Terrain and obstacle triangulation.
#include "engine/geometry/TriangleSoup.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace moorwake::engine {

namespace {
// Turns a height field and obstacle shapes into indexed triangles and joins them into one mesh.
// ExportTriangles builds a separate soup for the terrain and for each obstacle it keeps, and
// Append merges them, shifting each part's indices past the vertices already there. The shape
// builders therefore number their own vertices from zero. Each builder picks its corner order so
// that normals point out of the solid, so swapping two indices turns a face inside out.
void AddTriangle(TriangleSoup& soup, uint32_t a, uint32_t b, uint32_t c) {
    soup.indices.insert(soup.indices.end(), {a, b, c});
}

TriangleSoup BoxTriangles(const Obstacle& o) {
    TriangleSoup soup;
    const float yaw = glm::radians(o.yawDegrees);
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    const glm::vec3 h = o.halfExtents;
    // Corner i has x sign from bit 0, y from bit 1, z from bit 2.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 l((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        // Yaw turns +z toward +x, the inverse of the rotation Clearance applies: at 90 degrees the
        // local point (0, 0, 1) lands at (1, 0, 0) from the center. The two signs must change
        // together or the mesh and the gap test disagree.
        soup.vertices.push_back(o.center + glm::vec3(c * l.x + s * l.z, l.y, -s * l.x + c * l.z));
    }
    // Each face as a quad (a, b, c, d) ordered counter-clockwise seen from outside.
    constexpr std::array<std::array<uint32_t, 4>, 6> FACES = {{
        {0, 2, 3, 1}, // z-
        {4, 5, 7, 6}, // z+
        {0, 1, 5, 4}, // y-
        {2, 6, 7, 3}, // y+
        {0, 4, 6, 2}, // x-
        {1, 3, 7, 5}, // x+
    }};
    // Both triangles start at f[0] and share the diagonal to f[2], so they keep the quad's
    // winding.
    for (const auto& f : FACES) {
        AddTriangle(soup, f[0], f[1], f[2]);
        AddTriangle(soup, f[0], f[2], f[3]);
    }
    return soup;
}

// Side i owns vertices 2i (bottom) and 2i + 1 (top), and the two cap centers come last. With 8
// segments that makes 18 vertices and 32 triangles. The corners lie on the circle, so the flat
// sides run slightly inside the true radius.
TriangleSoup PrismTriangles(const Obstacle& o, int segments) {
    TriangleSoup soup;
    const auto n = static_cast<uint32_t>(segments);
    const float low = o.center.y - o.height * 0.5f;
    const float high = o.center.y + o.height * 0.5f;
    for (uint32_t i = 0; i < n; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        const float x = o.center.x + o.radius * std::cos(a);
        const float z = o.center.z + o.radius * std::sin(a);
        soup.vertices.emplace_back(x, low, z);
        soup.vertices.emplace_back(x, high, z);
    }
    const auto bottomCenter = static_cast<uint32_t>(soup.vertices.size());
    soup.vertices.emplace_back(o.center.x, low, o.center.z);
    soup.vertices.emplace_back(o.center.x, high, o.center.z);
    for (uint32_t i = 0; i < n; ++i) {
        // The last side wraps to vertex pair 0, which closes the ring without duplicate vertices.
        const uint32_t j = (i + 1) % n;
        const uint32_t b0 = 2 * i, t0 = 2 * i + 1, b1 = 2 * j, t1 = 2 * j + 1;
        AddTriangle(soup, b0, t0, t1);
        AddTriangle(soup, b0, t1, b1);
        // The caps run in opposite directions around the ring, so the bottom one faces down and
        // the top one up.
        AddTriangle(soup, bottomCenter, b0, b1);
        AddTriangle(soup, bottomCenter + 1, t1, t0);
    }
    return soup;
}

TriangleSoup SphereTriangles(const Obstacle& o, int segments) {
    TriangleSoup soup;
    // At least two stacks, so there is a ring between the poles: 3 segments would otherwise give 3
    // / 2 = 1 and a flat shape.
    const int stacks = std::max(segments / 2, 2);
    const float pi = std::numbers::pi_v<float>;
    for (int st = 0; st <= stacks; ++st) {
        const float polar = pi * static_cast<float>(st) / static_cast<float>(stacks);
        for (int sl = 0; sl < segments; ++sl) {
            const float az = 2.0f * pi * static_cast<float>(sl) / static_cast<float>(segments);
            soup.vertices.push_back(o.center + o.radius * glm::vec3(std::sin(polar) * std::cos(az),
                                                                    -std::cos(polar),
                                                                    std::sin(polar) * std::sin(az)));
        }
    }
    // The modulo joins the last slice back to the first; each ring stores exactly `segments`
    // vertices, the pole rings included.
    const auto at = [segments](int st, int sl) {
        return static_cast<uint32_t>(st * segments + (sl % segments));
    };
    for (int st = 0; st < stacks; ++st) {
        for (int sl = 0; sl < segments; ++sl) {
            const uint32_t a = at(st, sl), b = at(st, sl + 1), c = at(st + 1, sl + 1), d = at(st + 1, sl);
            // The first and last rings are poles: one triangle of each quad is degenerate there.
            if (st < stacks - 1) AddTriangle(soup, a, d, c);
            // On ring 0, a and b are both the bottom pole, so this triangle would have no area.
            if (st > 0) AddTriangle(soup, a, c, b);
        }
    }
    return soup;
}
} // namespace

void TriangleSoup::Append(const TriangleSoup& other) {
    // Taken before the insert, since it must count only the vertices that were here already.
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (uint32_t i : other.indices)
        indices.push_back(base + i);
}

TriangleSoup TerrainTriangles(const HeightField& f) {
    TriangleSoup soup;
    if (!f.Valid()) return soup;
    soup.vertices.reserve(f.heights.size());
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.columns; ++c) {
            soup.vertices.emplace_back(f.origin.x + static_cast<float>(c) * f.cellSize, f.Sample(c, r),
                                       f.origin.y + static_cast<float>(r) * f.cellSize);
        }
    }
    // Same row-major order as the heights, so a vertex index equals its sample index: with 3
    // columns, (1, 1) is 4.
    const auto at = [&f](int c, int r) { return static_cast<uint32_t>(r * f.columns + c); };
    soup.indices.reserve(static_cast<size_t>((f.columns - 1) * (f.rows - 1)) * 6);
    for (int r = 0; r + 1 < f.rows; ++r) {
        for (int c = 0; c + 1 < f.columns; ++c) {
            AddTriangle(soup, at(c, r), at(c, r + 1), at(c + 1, r));
            AddTriangle(soup, at(c + 1, r), at(c, r + 1), at(c + 1, r + 1));
        }
    }
    return soup;
}

TriangleSoup ObstacleTriangles(const Obstacle& o, int segments) {
    // Fewer than three sides would enclose no volume. Boxes ignore the value.
    segments = std::max(segments, 3);
    switch (o.shape) {
    case ObstacleShape::Box:
        return BoxTriangles(o);
    case ObstacleShape::Capsule:
        return PrismTriangles(o, segments);
    case ObstacleShape::Sphere:
        return SphereTriangles(o, segments);
    }
    return {};
}

TriangleSoup ExportTriangles(const MapGeometry& map, const SoupOptions& options) {
    TriangleSoup soup;
    if (options.terrain) soup.Append(TerrainTriangles(map.terrain));
    if (!options.obstacles) return soup;
    for (const auto& o : map.obstacles) {
        const auto& skip = options.skipGroups;
        // Groups match by exact name, and a skipped obstacle adds neither vertices nor indices.
        if (std::find(skip.begin(), skip.end(), o.group) != skip.end()) continue;
        soup.Append(ObstacleTriangles(o, options.segments));
    }
    return soup;
}

} // namespace moorwake::engine
