// A built navigation mesh and the queries characters and bots ask of it; single-threaded, one per World.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace moorwake::engine {

struct NavPath {
    std::vector<Vec3> corners; // from the start, on the mesh's surface, ending at the goal or nearest to it
    bool complete = false;     // false when the goal cannot be reached and the path stops short of it
};

class NavMesh {
  public:
    // Takes a tile written by BuildNavMeshData; returns null and sets error when the bytes are not one.
    static std::unique_ptr<NavMesh> Load(std::span<const uint8_t> data, std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The closest point of the mesh within `extents` of p (the terrain's height at p for points above
    // ground).
    std::optional<Vec3> NearestPoint(Vec3 p, Vec3 extents = {2.0f, 4.0f, 2.0f}) const;
    NavPath FindPath(Vec3 from, Vec3 to) const;
    // True when a walk from `from` ends within `tolerance` metres of `to`.
    bool Reachable(Vec3 from, Vec3 to, float tolerance = 0.5f) const;
    // Slides from `from` toward `to` along the surface, stopping at walls; returns where it ended.
    Vec3 MoveAlongSurface(Vec3 from, Vec3 to) const;
    // The first wall between two points on the mesh, if any.
    std::optional<Vec3> Raycast(Vec3 from, Vec3 to) const;
    // A point on the walkable surface, uniform over its area.
    std::optional<Vec3> RandomPoint(Random& random) const;
    // A point within `radius` of `center` reachable from it, uniform over the area there; null when none is.
    std::optional<Vec3> RandomPointAround(Vec3 center, float radius, Random& random) const;
    float WalkableArea() const { return totalArea; }

  private:
    NavMesh() = default;
    struct Triangle {
        Vec3 a, b, c;
        float cumulativeArea;
        uint64_t polygon;
    };
    uint64_t NearestPoly(Vec3 p, Vec3 extents, Vec3* onMesh) const;
    void CollectTriangles();

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr; // keeps a node pool between calls, hence mutable use from const queries
    std::vector<Triangle> triangles; // walkable detail triangles for uniform sampling
    float totalArea = 0.0f;
};

} // namespace moorwake::engine
