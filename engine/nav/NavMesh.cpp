// Detour behind the engine's navigation queries.
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace moorwake::engine {
namespace {

// Answers path, slide, wall and sampling queries on a Detour mesh that Load fills from tile bytes.
// Queries that start from a given place first snap it to a polygon through NearestPoly, where
// reference 0 means nothing was close enough, and then let Detour walk from that polygon. Random
// points come from a list of ground triangles gathered once at load, with running area sums. The
// limits below size the search node pool and the fixed result buffers.
constexpr int MAX_NODES = 4096;
constexpr int MAX_PATH_POLYS = 512;
constexpr int MAX_CORNERS = 256;

// Detour reads three floats from this address, so x, y and z must stay adjacent and in this order
// in Vec3.
const float* F(const Vec3& v) {
    return &v.x;
}
Vec3 V(const float* f) {
    return {f[0], f[1], f[2]};
}

dtQueryFilter WalkableFilter() {
    dtQueryFilter filter;
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    return filter;
}

float TriangleArea(Vec3 a, Vec3 b, Vec3 c) {
    // Area on the ground plane: agents spread over the map as seen from above.
    return std::abs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) * 0.5f;
}

Vec3 PointInTriangle(Vec3 a, Vec3 b, Vec3 c, float u, float v) {
    // Pairs that sum past 1 fall in the other half of the parallelogram and are folded back, which
    // keeps the spread even: 0.8 and 0.6 become 0.2 and 0.4.
    if (u + v > 1.0f) {
        u = 1.0f - u;
        v = 1.0f - v;
    }
    return a + (b - a) * u + (c - a) * v;
}

} // namespace

std::unique_ptr<NavMesh> NavMesh::Load(std::span<const uint8_t> data, std::string& error) {
    if (data.empty()) {
        error = "the navigation data is empty";
        return nullptr;
    }
    auto built = std::make_shared<Shared>();
    built->mesh = dtAllocNavMesh();
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!built->mesh || !copy) {
        dtFree(copy);
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    std::memcpy(copy, data.data(), data.size());
    if (dtStatusFailed(built->mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);
        error = "the navigation data is not a navigation tile of this version";
        return nullptr;
    }
    built->CollectTriangles();
    std::unique_ptr<NavMesh> nav(new NavMesh(std::move(built)));
    nav->query = dtAllocNavMeshQuery();
    if (!nav->query || dtStatusFailed(nav->query->init(nav->shared->mesh, MAX_NODES))) {
        error = "the navigation query could not be set up";
        return nullptr;
    }
    return nav;
}

std::unique_ptr<NavMesh> NavMesh::Share() const {
    std::unique_ptr<NavMesh> nav(new NavMesh(shared));
    nav->query = dtAllocNavMeshQuery();
    if (!nav->query || dtStatusFailed(nav->query->init(shared->mesh, MAX_NODES))) return nullptr;
    return nav;
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query);
}

NavMesh::Shared::~Shared() {
    dtFreeNavMesh(mesh);
}

void NavMesh::Shared::CollectTriangles() {
    const dtNavMesh* m = mesh;
    for (int t = 0; t < m->getMaxTiles(); ++t) {
        const dtMeshTile* tile = m->getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND || poly.flags == 0) continue;
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int k = 0; k < detail.triCount; ++k) {
                const unsigned char* tri = &tile->detailTris[(detail.triBase + k) * 4];
                Vec3 corner[3];
                for (int j = 0; j < 3; ++j) {
                    const float* f =
                        tri[j] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[j]] * 3]
                            : &tile->detailVerts[(detail.vertBase + tri[j] - poly.vertCount) * 3];
                    corner[j] = V(f);
                }
                totalArea += TriangleArea(corner[0], corner[1], corner[2]);
                triangles.push_back(
                    {corner[0], corner[1], corner[2], totalArea, m->getPolyRefBase(tile) | p});
            }
        }
    }
}

uint64_t NavMesh::NearestPoly(Vec3 p, Vec3 extents, Vec3* onMesh) const {
    const dtQueryFilter filter = WalkableFilter();
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, so the reference is checked too.
    // onMesh is left untouched on failure.
    if (dtStatusFailed(query->findNearestPoly(F(p), F(extents), &filter, &ref, nearest)) || ref == 0)
        return 0;
    if (onMesh) *onMesh = V(nearest);
    return ref;
}

std::optional<Vec3> NavMesh::NearestPoint(Vec3 p, Vec3 extents) const {
    Vec3 onMesh;
    if (NearestPoly(p, extents, &onMesh) == 0) return std::nullopt;
    return onMesh;
}

NavPath NavMesh::FindPath(Vec3 from, Vec3 to) const {
    NavPath path;
    Vec3 start, goal;
    const dtPolyRef startRef = NearestPoly(from, {2.0f, 4.0f, 2.0f}, &start);
    const dtPolyRef goalRef = NearestPoly(to, {2.0f, 4.0f, 2.0f}, &goal);
    if (startRef == 0) return path;
    if (goalRef == 0) {
        // Head for the closest walkable place when the goal itself is off the mesh.
        const dtPolyRef wide = NearestPoly(to, {20.0f, 20.0f, 20.0f}, &goal);
        if (wide == 0) return path;
        // The new goal lies on the mesh, so the second call finds it with the small box. complete
        // then refers to this substitute goal, not to the place first asked for.
        return FindPath(from, goal);
    }
    const dtQueryFilter filter = WalkableFilter();
    dtPolyRef polys[MAX_PATH_POLYS];
    int count = 0;
    // When the goal is cut off, Detour returns the polygons leading closest to it, and a long
    // route is cut at MAX_PATH_POLYS. The last polygon therefore tells whether the goal was
    // reached.
    query->findPath(startRef, goalRef, F(start), F(goal), &filter, polys, &count, MAX_PATH_POLYS);
    if (count == 0) return path;
    Vec3 end = goal;
    if (polys[count - 1] != goalRef) {
        float closest[3];
        query->closestPointOnPoly(polys[count - 1], F(goal), closest, nullptr);
        end = V(closest);
    }
    float corners[MAX_CORNERS * 3];
    int cornerCount = 0;
    query->findStraightPath(F(start), F(end), polys, count, corners, nullptr, nullptr, &cornerCount,
                            MAX_CORNERS);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(V(&corners[i * 3]));
    const float dx = end.x - goal.x, dz = end.z - goal.z;
    // Stopping in another polygon still counts when the end is within a centimetre of the goal on
    // the ground plane, as at a shared edge.
    path.complete = polys[count - 1] == goalRef || std::sqrt(dx * dx + dz * dz) < 0.01f;
    return path;
}

bool NavMesh::Reachable(Vec3 from, Vec3 to, float tolerance) const {
    const NavPath path = FindPath(from, to);
    if (path.corners.empty()) return false;
    const Vec3 end = path.corners.back();
    const float dx = end.x - to.x, dz = end.z - to.z;
    // The distance is taken to the requested point, not the snapped goal: a target 1.5 m off the
    // mesh can have a complete path and still fail a tolerance of 0.5. The extra millimetre
    // absorbs rounding.
    return path.complete && std::sqrt(dx * dx + dz * dz) <= tolerance + 1e-3f;
}

Vec3 NavMesh::MoveAlongSurface(Vec3 from, Vec3 to) const {
    Vec3 start;
    const dtPolyRef startRef = NearestPoly(from, {2.0f, 4.0f, 2.0f}, &start);
    if (startRef == 0) return from;
    const dtQueryFilter filter = WalkableFilter();
    float result[3];
    dtPolyRef visited[16];
    int visitedCount = 0;
    if (dtStatusFailed(query->moveAlongSurface(startRef, F(start), F(to), &filter, result, visited,
                                               &visitedCount, 16)) ||
        visitedCount == 0) {
        return start;
    }
    float height = result[1];
    // The slide does not follow the detail surface, so the height is looked up in the last polygon
    // visited. If that lookup fails, the slide's own height stays.
    query->getPolyHeight(visited[visitedCount - 1], result, &height);
    return {result[0], height, result[2]};
}

std::optional<Vec3> NavMesh::Raycast(Vec3 from, Vec3 to) const {
    Vec3 start;
    const dtPolyRef startRef = NearestPoly(from, {2.0f, 4.0f, 2.0f}, &start);
    if (startRef == 0) return std::nullopt;
    const dtQueryFilter filter = WalkableFilter();
    float t = 0.0f;
    float normal[3];
    dtPolyRef polys[MAX_PATH_POLYS];
    int count = 0;
    query->raycast(startRef, F(start), F(to), &filter, &t, normal, polys, &count, MAX_PATH_POLYS);
    if (t > 1.0f) return std::nullopt; // no wall on the way
    // t is the fraction of the line walked before the wall: 0.25 on an 8 m line gives a point 2 m
    // from the start.
    return start + (to - start) * t;
}

std::optional<Vec3> NavMesh::RandomPoint(Random& random) const {
    const std::vector<Triangle>& triangles = shared->triangles;
    if (triangles.empty()) return std::nullopt;
    const float pick = random.Range(0.0f, shared->totalArea);
    auto it = std::lower_bound(triangles.begin(), triangles.end(), pick,
                               [](const Triangle& t, float area) { return t.cumulativeArea < area; });
    if (it == triangles.end()) it = std::prev(triangles.end());
    return PointInTriangle(it->a, it->b, it->c, random.Value(), random.Value());
}

std::optional<Vec3> NavMesh::RandomPointAround(Vec3 center, float radius, Random& random) const {
    // Only polygons connected to the centre within the radius count, so a point is never across water.
    Vec3 start;
    const dtPolyRef startRef = NearestPoly(center, {2.0f, 4.0f, 2.0f}, &start);
    if (startRef == 0) return std::nullopt;
    const dtQueryFilter filter = WalkableFilter();
    dtPolyRef found[MAX_PATH_POLYS];
    int count = 0;
    query->findPolysAroundCircle(startRef, F(start), radius, &filter, found, nullptr, nullptr, &count,
                                 MAX_PATH_POLYS);
    std::unordered_set<dtPolyRef> around(found, found + count);
    std::vector<const Triangle*> candidates;
    std::vector<float> cumulative;
    float area = 0.0f;
    for (const Triangle& t : shared->triangles) {
        if (!around.contains(t.polygon)) continue;
        area += TriangleArea(t.a, t.b, t.c);
        candidates.push_back(&t);
        cumulative.push_back(area);
    }
    constexpr int TRIES = 32;
    for (int i = 0; i < TRIES && !candidates.empty(); ++i) {
        const size_t k = static_cast<size_t>(
            std::lower_bound(cumulative.begin(), cumulative.end(), random.Range(0.0f, area)) -
            cumulative.begin());
        const Triangle* t = candidates[std::min(k, candidates.size() - 1)];
        const Vec3 p = PointInTriangle(t->a, t->b, t->c, random.Value(), random.Value());
        const float dx = p.x - start.x, dz = p.z - start.z;
        if (dx * dx + dz * dz <= radius * radius) return p;
    }
    return std::nullopt;
}

} // namespace moorwake::engine
