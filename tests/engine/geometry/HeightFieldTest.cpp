// Height look-ups follow the two triangles of each cell, not a bilinear blend, and clamp at the edges.
#include "engine/geometry/HeightField.h"

#include <gtest/gtest.h>

namespace moorwake::engine {
namespace {

// One cell of 2 × 2 units at (10, 20): corners 0 (x0 z0), 1 (x1 z0), 2 (x0 z1), 4 (x1 z1).
HeightField OneCell() {
    HeightField f;
    f.origin = {10.0f, 20.0f};
    f.cellSize = 2.0f;
    f.columns = 2;
    f.rows = 2;
    f.heights = {0.0f, 1.0f, 2.0f, 4.0f};
    return f;
}

TEST(HeightFieldTest, HeightsLieOnTheCellsTriangles) {
    const HeightField f = OneCell();
    struct Case {
        float x, z, height;
    };
    const Case cases[] = {
        {10.0f, 20.0f, 0.0f},  {12.0f, 20.0f, 1.0f}, {10.0f, 22.0f, 2.0f},
        {12.0f, 22.0f, 4.0f},  {11.0f, 20.0f, 0.5f}, // first triangle, along its x edge
        {11.0f, 21.0f, 1.5f}, // on the split diagonal: both triangles agree, 0.5·1 + 0.5·2
        {11.5f, 21.5f, 2.75f}, // second triangle: 4 + 0.25·(2 − 4) + 0.25·(1 − 4); bilinear would say 2.03
        {9.0f, 19.0f, 0.0f}, // outside: clamped to the nearest edge
        {20.0f, 30.0f, 4.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(f.HeightAt(c.x, c.z), c.height, 1e-5f) << c.x << ", " << c.z;
}

TEST(HeightFieldTest, NormalsMatchTheTriangleSlopes) {
    const HeightField f = OneCell();
    // First triangle: +1 over 2 units in x, +2 over 2 units in z.
    const glm::vec3 n = f.NormalAt(10.5f, 20.5f);
    EXPECT_NEAR(n.x / n.y, -0.5f, 1e-5f);
    EXPECT_NEAR(n.z / n.y, -1.0f, 1e-5f);
    // Second triangle: 4 − 2 over x, 4 − 1 over z.
    const glm::vec3 m = f.NormalAt(11.8f, 21.8f);
    EXPECT_NEAR(m.x / m.y, -1.0f, 1e-5f);
    EXPECT_NEAR(m.z / m.y, -1.5f, 1e-5f);
}

TEST(HeightFieldTest, ValidityNeedsAFullGridOfFiniteHeights) {
    HeightField f = OneCell();
    EXPECT_TRUE(f.Valid());
    f.heights.pop_back();
    EXPECT_FALSE(f.Valid());
    f = OneCell();
    f.heights[2] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(f.Valid());
    f = OneCell();
    f.cellSize = 0.0f;
    EXPECT_FALSE(f.Valid());
}

} // namespace
} // namespace moorwake::engine
