// Recast's pipeline for one tile covering the whole map, then Detour's tile data.
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

namespace moorwake::engine {
namespace {

// Turns a triangle soup into the bytes of one Detour tile. BuildNavMeshData checks the geometry,
// converts the settings to grid units and runs Recast's stages in a fixed order, each working on
// what the one before produced: voxels, open surface, regions, outlines, polygons, detail heights.
// The intermediate objects sit in smart pointers, so returning early through Fail releases them. A
// failed result carries a message and no data.
constexpr unsigned short WALKABLE_FLAG = 1;

// Recast objects must go back through their own free functions. Naming the function as a template
// argument leaves the deleter without state.
template <typename T, void (*Free)(T*)> struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using Compact =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyDetail = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

NavBuildResult Fail(std::string why) {
    NavBuildResult r;
    r.error = std::move(why);
    return r;
}

rcConfig MakeConfig(const NavSettings& s, const float* bmin, const float* bmax) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid never grants more room or step
    // than the agent has. A radius of 0.5 on 0.3 cells becomes 2 cells, or 0.6 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Region sizes are side lengths in cells, while Recast wants areas: 8 becomes 64 cells and 20
    // becomes 400.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Recast takes 0 as no extra height samples. Otherwise the setting counts cells, so 6 on 0.3
    // cells samples every 1.8 m.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// An empty string means the geometry passed. Recast indexes the vertex array without checking, so
// a bad index has to be caught here, and a non-finite vertex would spoil the bounds and the grid
// size.
std::string CheckGeometry(const NavGeometry& g) {
    if (g.indices.empty() || g.indices.size() % 3 != 0) return "the map has no walkable triangles";
    for (uint32_t i : g.indices) {
        if (i >= g.vertices.size()) return "a triangle names a vertex that does not exist";
    }
    for (const Vec3& v : g.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "a vertex is not a number";
    }
    return {};
}

} // namespace

NavBuildResult BuildNavMeshData(const NavGeometry& g, const NavSettings& s) {
    if (auto why = CheckGeometry(g); !why.empty()) return Fail(why);
    // This view needs Vec3 to be exactly three packed floats.
    const auto* verts = reinterpret_cast<const float*>(g.vertices.data());
    const int nv = static_cast<int>(g.vertices.size());
    const int nt = static_cast<int>(g.indices.size() / 3);
    // Recast takes signed indices, hence the converted copy.
    std::vector<int> tris(g.indices.begin(), g.indices.end());

    float bmin[3], bmax[3];
    rcCalcBounds(verts, nv, bmin, bmax);
    rcConfig cfg = MakeConfig(s, bmin, bmax);
    // The limit is on total cells: 4000 by 4000 just passes, which at 0.3 m a cell is a map 1200 m
    // on a side.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long>(cfg.width) * cfg.height > 16'000'000L) {
        return Fail("the map's extent does not fit the navigation grid");
    }
    rcContext ctx(false);

    Heightfield solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return Fail("out of memory for the navigation grid");
    }
    // Marking only writes to triangles gentle enough to walk on, so all must start at zero, the
    // null area.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
    // Blocking comes after marking, which would otherwise turn the triangles walkable again. They
    // are still rasterised, so they remain solid but cannot be walked on. Numbers past the last
    // triangle are ignored.
    for (uint32_t blocked : g.blockedTriangles) {
        if (blocked < areas.size()) areas[blocked] = RC_NULL_AREA;
    }
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
        return Fail("the map's triangles could not be rasterised");
    }
    // The order matters: this filter can make low obstacles walkable again, while the next two
    // remove ledges and spots without headroom. Run last, it could undo the ledge filter's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Compact chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return Fail("out of memory for the walkable surface");
    }
    // The voxels are not needed once the compact form exists, so their memory is returned before
    // the later stages allocate.
    solid.reset();
    // Erosion pulls the surface back from walls and drops by the agent's radius, so later queries
    // can treat the agent as a point. Region building reads the distance field, which must
    // therefore come before it.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return Fail("the walkable surface could not be divided into regions");
    }
    Contours cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return Fail("the walkable regions have no outline");
    }
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        return Fail("the walkable regions could not be made into polygons");
    }
    PolyDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return Fail("the walkable polygons could not be given heights");
    }
    // Recast can succeed with an empty mesh, so that case gets its own message.
    if (pmesh->npolys == 0) return Fail("nothing on the map is walkable for a character of this size");
    // Detour's tile builder refuses this many vertices, since polygons store 16-bit vertex
    // numbers.
    if (pmesh->nverts >= 0xffff) return Fail("the navigation mesh has too many vertices for one tile");
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Detour's filter skips polygons whose flags are 0, so a walkable one needs at least one
        // bit set.
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? WALKABLE_FLAG : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* raw = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &raw, &size)) return Fail("the navigation tile could not be written");
    NavBuildResult result;
    // Detour allocated the buffer, so the bytes are copied out and it is released with dtFree.
    result.data.assign(raw, raw + size);
    dtFree(raw);
    result.polygonCount = pmesh->npolys;
    return result;
}

} // namespace moorwake::engine
