// Terrain first (so its triangle numbers are known for blocking), then the obstacles as solids.
#include "engine/nav/NavMapGeometry.h"

#include "engine/geometry/TriangleSoup.h"

namespace moorwake::engine {
namespace {

// Builds one soup from a map's terrain and solids, and lists the terrain triangles that lie too
// deep in water. Each terrain triangle is tested at its centre against the footprint and surface
// height of the water volumes. One volume that is deep enough there blocks it.
bool UnderDeepWater(const MapGeometry& map, Vec3 p, float maxWadeDepth) {
    for (const WaterVolume& w : map.water) {
        if (p.x < w.min.x || p.x > w.max.x || p.z < w.min.z || p.z > w.max.z) continue;
        if (w.SurfaceHeight() - p.y > maxWadeDepth) return true;
    }
    return false;
}

void Append(NavGeometry& nav, const TriangleSoup& soup) {
    // Each soup numbers its vertices from zero, so indices shift by what is already stored: after
    // 100 vertices, index 2 becomes 102.
    const auto base = static_cast<uint32_t>(nav.vertices.size());
    nav.vertices.insert(nav.vertices.end(), soup.vertices.begin(), soup.vertices.end());
    for (uint32_t i : soup.indices)
        nav.indices.push_back(base + i);
}

} // namespace

NavGeometry NavGeometryFromMap(const MapGeometry& map, const NavMapOptions& options) {
    NavGeometry nav;
    const TriangleSoup terrain = TerrainTriangles(map.terrain);
    Append(nav, terrain);
    for (uint32_t t = 0; t < terrain.TriangleCount(); ++t) {
        const Vec3 a = terrain.vertices[terrain.indices[t * 3]];
        const Vec3 b = terrain.vertices[terrain.indices[t * 3 + 1]];
        const Vec3 c = terrain.vertices[terrain.indices[t * 3 + 2]];
        // Only the centre counts, so a triangle straddling the shore is blocked or kept whole.
        if (UnderDeepWater(map, (a + b + c) / 3.0f, options.maxWadeDepth)) nav.blockedTriangles.push_back(t);
    }
    SoupOptions solids;
    solids.terrain = false;
    solids.skipGroups = options.skipGroups;
    solids.segments = options.segments;
    Append(nav, ExportTriangles(map, solids));
    return nav;
}

} // namespace moorwake::engine
