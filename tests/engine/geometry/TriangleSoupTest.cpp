// Exported triangles face out of every solid, so a walkable-surface test and back-face culling work.
#include "engine/geometry/TriangleSoup.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace moorwake::engine {
namespace {

// Turns height fields and obstacles into triangles and checks, one triangle at a time, that the
// winding faces out of the solid. The cross product of two edges gives the facing, and the
// centroid gives a point on the face to compare with the terrain's height or the obstacle's
// centre. The last test counts the triangles of a whole map, with and without a skipped group.
glm::vec3 Normal(const TriangleSoup& s, size_t t) {
    const glm::vec3 a = s.vertices[s.indices[3 * t]];
    const glm::vec3 b = s.vertices[s.indices[3 * t + 1]];
    const glm::vec3 c = s.vertices[s.indices[3 * t + 2]];
    return glm::cross(b - a, c - a);
}

glm::vec3 Centroid(const TriangleSoup& s, size_t t) {
    return (s.vertices[s.indices[3 * t]] + s.vertices[s.indices[3 * t + 1]] +
            s.vertices[s.indices[3 * t + 2]]) /
           3.0f;
}

TEST(TriangleSoupTest, TerrainTrianglesFaceUpAndFollowTheHeights) {
    HeightField f;
    f.origin = {-3.0f, 5.0f};
    f.cellSize = 1.5f;
    f.columns = 4;
    f.rows = 3;
    f.heights = {0, 1, 3, 0, 2, 0, 1, 1, 0.5f, 4, 2, 0};
    const TriangleSoup soup = TerrainTriangles(f);
    // 4 × 3 points make 3 × 2 cells of two triangles, 12 in all.
    ASSERT_EQ(soup.TriangleCount(), 3u * 2u * 2u);
    for (size_t t = 0; t < soup.TriangleCount(); ++t) {
        EXPECT_GT(Normal(soup, t).y, 0.0f) << t;
        // The triangle's centroid lies on the height field's surface: same split as HeightAt.
        const glm::vec3 c = Centroid(soup, t);
        // In these heights no cell is flat, so a cell split along its other diagonal would put the
        // centroid off the surface.
        EXPECT_NEAR(f.HeightAt(c.x, c.z), c.y, 1e-4f) << t;
    }
}

TEST(TriangleSoupTest, ObstacleTrianglesFaceOutward) {
    const Obstacle obstacles[] = {
        {"box", "rock", ObstacleShape::Box, {4.0f, 1.0f, -2.0f}, {1.5f, 1.0f, 0.5f}, 35.0f, 0.0f, 0.0f},
        {"tree", "tree", ObstacleShape::Capsule, {0.0f, 3.0f, 0.0f}, {}, 0.0f, 0.4f, 6.0f},
        {"rock", "rock", ObstacleShape::Sphere, {-2.0f, 0.5f, 1.0f}, {}, 0.0f, 1.2f, 2.4f},
    };
    for (const auto& o : obstacles) {
        const TriangleSoup soup = ObstacleTriangles(o, 8);
        ASSERT_GT(soup.TriangleCount(), 0u) << o.name;
        for (size_t t = 0; t < soup.TriangleCount(); ++t) {
            const glm::vec3 n = Normal(soup, t);
            // The cross product's length is twice the triangle's area, so a collapsed triangle
            // gives about 0 and has no facing to test.
            EXPECT_GT(glm::length(n), 1e-6f) << o.name << " triangle " << t << " is degenerate";
            // These shapes are convex with their centre inside, so an outward normal points the
            // same way as the line from the centre to the face.
            EXPECT_GT(glm::dot(n, Centroid(soup, t) - o.center), 0.0f) << o.name << " triangle " << t;
        }
    }
}

TEST(TriangleSoupTest, ExportJoinsTerrainAndObstaclesAndSkipsGroups) {
    MapGeometry map;
    map.terrain.columns = 2;
    map.terrain.rows = 2;
    map.terrain.heights = {0, 0, 0, 0};
    map.obstacles.push_back(
        {"bar", "cage", ObstacleShape::Capsule, {0.5f, 1.0f, 0.5f}, {}, 0.0f, 0.1f, 2.0f});
    map.obstacles.push_back(
        {"box", "rock", ObstacleShape::Box, {0.5f, 1.0f, 0.5f}, {0.2f, 0.2f, 0.2f}, 0.0f, 0, 0});
    const TriangleSoup all = ExportTriangles(map);
    // Two for the single terrain cell, four per side of the 8-sided capsule and twelve for the
    // box: 46. Skipping "cage" removes the capsule's 32.
    EXPECT_EQ(all.TriangleCount(), 2u + 8u * 4u + 12u);
    const TriangleSoup open = ExportTriangles(map, {true, true, {"cage"}, 8});
    EXPECT_EQ(open.TriangleCount(), 2u + 12u);
    // Appended indices point at the appended vertices.
    for (uint32_t i : all.indices)
        EXPECT_LT(i, all.vertices.size());
}

} // namespace
} // namespace moorwake::engine
