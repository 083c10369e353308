// Building navigation meshes and asking them for paths, surface points and random places.
#include "NavTestMaps.h"

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace moorwake::engine {
namespace {

using test::RampToPlateau;
using test::TwoIslands;
using test::WalledField;

// Builds navigation meshes from small maps and checks what they answer about paths, reachability,
// surface heights and random points. Build takes a map through both halves of the process, from
// triangles to mesh data and from that data to a loaded NavMesh, and the tests then query the
// result. Broken maps and broken data must instead come back with a reason and no mesh.
float PathLength(const NavPath& path) {
    float total = 0.0f;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vec3 d = path.corners[i] - path.corners[i - 1];
        total += std::sqrt(d.x * d.x + d.z * d.z);
    }
    return total;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot be used in a
// function that returns one.
std::unique_ptr<NavMesh> Build(const NavGeometry& g) {
    NavBuildResult built = BuildNavMeshData(g, NavSettings{});
    EXPECT_TRUE(built.ok()) << built.error;
    std::string error;
    auto mesh = NavMesh::Load(built.data, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

TEST(NavMesh, PathGoesAroundAWallAndStaysOffIt) {
    auto mesh = Build(WalledField());
    const NavPath path = mesh->FindPath({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(path.complete);
    // Start, at least one bend and the end.
    ASSERT_GE(path.corners.size(), 3u); // straight through is blocked, so it bends round an end of the wall
    // The wall ends at z = ±10, so the shortest way round is at least 2 × √(5² + 10²) ≈ 22.4,
    // against 10 straight through.
    EXPECT_GT(PathLength(path), 20.0f);
    for (const Vec3& c : path.corners) {
        // The wall reaches 0.5 in x and 10 in z from its centre; the extra 0.4 makes sure that
        // corners keep their distance from it.
        EXPECT_FALSE(std::abs(c.x) < 0.9f && std::abs(c.z) < 10.4f) << c.x << "," << c.z;
    }
    EXPECT_NEAR(path.corners.back().x, 5.0f, 0.3f);
    // Raycast has a value when something blocks the line. At z = 15 the line passes beyond the
    // wall's end.
    EXPECT_TRUE(mesh->Raycast({-5, 0, 0}, {5, 0, 0}).has_value());
    EXPECT_FALSE(mesh->Raycast({-5, 0, 15}, {5, 0, 15}).has_value());
}

TEST(NavMesh, SeparateIslandsAreNotReachableFromEachOther) {
    auto mesh = Build(TwoIslands());
    EXPECT_TRUE(mesh->Reachable({-18, 0, 0}, {-12, 0, 0}));
    EXPECT_FALSE(mesh->Reachable({-18, 0, 0}, {5, 0, 0}));
    const NavPath path = mesh->FindPath({-18, 0, 0}, {5, 0, 0});
    EXPECT_FALSE(path.complete);
    // An unreachable goal still gives a partial path, which leads as near to it as the mesh
    // allows.
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(path.corners.back().x, -9.0f); // stops at the near island's edge
}

TEST(NavMesh, SurfacePointsCarryTheTerrainsHeight) {
    auto mesh = Build(RampToPlateau());
    // The query starts at height 10, so the search box must be tall enough to reach the surface at
    // 3.
    const auto plateau = mesh->NearestPoint({15, 10, 0}, {1, 20, 1});
    ASSERT_TRUE(plateau);
    EXPECT_NEAR(plateau->y, 3.0f, 0.3f);
    const auto ramp = mesh->NearestPoint({5, 10, 0}, {1, 20, 1});
    ASSERT_TRUE(ramp);
    // The ramp climbs 3 over 10 units of x, so halfway along it is at 1.5.
    EXPECT_NEAR(ramp->y, 1.5f, 0.4f);
    EXPECT_TRUE(mesh->Reachable({-15, 0, 0}, *plateau));
}

TEST(NavMesh, RandomPointsLieOnTheSurfaceAndRepeatForASeed) {
    auto mesh = Build(TwoIslands());
    // Two generators with the same seed are drawn from in step, so p and q have to match exactly.
    Random a(7), b(7);
    int left = 0, right = 0;
    for (int i = 0; i < 200; ++i) {
        const auto p = mesh->RandomPoint(a);
        const auto q = mesh->RandomPoint(b);
        ASSERT_TRUE(p && q);
        EXPECT_EQ(p->x, q->x);
        EXPECT_EQ(p->z, q->z);
        const bool onLeft = p->x >= -20 && p->x <= -10, onRight = p->x >= 0 && p->x <= 10;
        ASSERT_TRUE(onLeft || onRight) << p->x;
        EXPECT_LE(std::abs(p->z), 5.0f);
        (onLeft ? left : right)++;
    }
    // About 100 of the 200 points are expected on each side; 60 leaves room for chance.
    EXPECT_GT(left, 60); // both islands have the same area
    EXPECT_GT(right, 60);
    Random r(3);
    for (int i = 0; i < 20; ++i) {
        // A radius of 30 around x = -15 covers the other island too, so distance alone would let
        // points land there.
        const auto near = mesh->RandomPointAround({-15, 0, 0}, 30.0f, r);
        ASSERT_TRUE(near);
        EXPECT_LE(near->x, -9.5f); // never across the water, however large the radius
    }
}

struct BadGeometry {
    const char* name;
    NavGeometry geometry;
    const char* reason;
};

TEST(NavMeshBuilder, BadGeometryFailsWithAReason) {
    NavGeometry badIndex;
    test::AddGround(badIndex, 0, 0, 10, 10);
    badIndex.indices[2] = 99;
    NavGeometry notANumber;
    test::AddGround(notANumber, 0, 0, 10, 10);
    notANumber.vertices[1].x = std::numeric_limits<float>::quiet_NaN();
    NavGeometry wallsOnly;
    wallsOnly.AddTriangle({0, 0, 0}, {0, 0, 10}, {5, 10, 10}); // a 63-degree slope: nothing to stand on
    NavGeometry blocked;
    test::AddGround(blocked, 0, 0, 10, 10);
    blocked.blockedTriangles = {0, 1};
    const BadGeometry cases[] = {
        {"empty", NavGeometry{}, "no walkable triangles"},
        {"index past the vertices", badIndex, "vertex that does not exist"},
        {"a vertex that is not a number", notANumber, "not a number"},
        {"only walls", wallsOnly, "nothing on the map is walkable"},
        {"all blocked", blocked, "nothing on the map is walkable"},
    };
    for (const auto& c : cases) {
        const NavBuildResult r = BuildNavMeshData(c.geometry, NavSettings{});
        EXPECT_FALSE(r.ok()) << c.name;
        // reason is a fragment of the message, so the rest of the wording may change.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
    }
    std::string error;
    const uint8_t garbage[16] = {1, 2, 3};
    EXPECT_FALSE(NavMesh::Load(garbage, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace moorwake::engine
