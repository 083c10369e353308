// A built navigation mesh and the queries characters and bots ask of it. The mesh itself is never changed
// once loaded and is shared by every copy made with Share(); each copy has its own query state, so each
// World (one thread at a time) asks its own copy while Worlds on other threads ask theirs.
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
    // Another handle on the same mesh with query state of its own; null when out of memory.
    std::unique_ptr<NavMesh> Share() const;
    // True when both read the same loaded mesh.
    bool SameMesh(const NavMesh& other) const { return shared == other.shared; }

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
    float WalkableArea() const { return shared->totalArea; }

  private:
    struct Triangle {
        Vec3 a, b, c;
        float cumulativeArea;
        uint64_t polygon;
    };
    // What every copy reads and none writes: Detour's mesh and the walkable detail triangles.
    struct Shared {
        Shared() = default;
        ~Shared();
        Shared(const Shared&) = delete;
        Shared& operator=(const Shared&) = delete;
        void CollectTriangles();

        dtNavMesh* mesh = nullptr;
        std::vector<Triangle> triangles; // for uniform sampling
        float totalArea = 0.0f;
    };
    explicit NavMesh(std::shared_ptr<const Shared> shared) : shared(std::move(shared)) {}
    uint64_t NearestPoly(Vec3 p, Vec3 extents, Vec3* onMesh) const;

    std::shared_ptr<const Shared> shared;
    dtNavMeshQuery* query = nullptr; // keeps a node pool between calls, hence mutable use from const queries
};

} // namespace moorwake::engine
