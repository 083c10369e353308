// Gaps between a standing character's capsule and each obstacle shape.
#include "engine/geometry/Obstacle.h"

#include <gtest/gtest.h>

namespace moorwake::engine {
namespace {

TEST(ObstacleTest, ClearanceOfAnUprightCapsule) {
    Obstacle sphere{"rock", "rock", ObstacleShape::Sphere, {0.0f, 0.0f, 0.0f}, {}, 0.0f, 1.0f, 2.0f};
    Obstacle tree{"tree", "tree", ObstacleShape::Capsule, {0.0f, 3.0f, 0.0f}, {}, 0.0f, 0.5f, 6.0f};
    // A 4 × 2 × 1 box turned 90°: its long side now runs along z.
    Obstacle box{"box", "rock", ObstacleShape::Box, {0.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.5f}, 90.0f,
                 0.0f,  0.0f};
    struct Case {
        const Obstacle* obstacle;
        glm::vec3 base;
        float clearance;
    };
    // Character: radius 0.5, height 2 (core segment from base + 0.5 to base + 1.5).
    const Case cases[] = {
        {&sphere, {3.0f, -0.5f, 0.0f}, 1.5f},  // beside the sphere's centre: 3 − 1 − 0.5
        {&sphere, {0.0f, 1.0f, 0.0f}, 0.0f},   // standing on top of it, just touching
        {&sphere, {0.5f, -0.5f, 0.0f}, -1.0f}, // inside
        {&tree, {2.0f, 0.0f, 0.0f}, 1.0f},     // 2 − 0.5 − 0.5
        {&tree, {0.0f, 6.0f, 0.0f}, 0.0f},     // standing on its top cap
        {&box, {0.0f, 0.0f, 2.5f}, 0.0f},      // at the end of the turned box's long side
        {&box, {2.5f, 0.0f, 0.0f}, 1.5f},      // beside its short side: 2.5 − 0.5 − 0.5
        {&box, {0.0f, 2.0f, 0.0f}, 0.0f},      // standing on it
        {&box, {0.0f, 0.0f, 1.0f}, -0.5f},     // inside
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Clearance(*c.obstacle, c.base, 0.5f, 2.0f), c.clearance, 1e-4f)
            << c.obstacle->name << " at " << c.base.x << ", " << c.base.y << ", " << c.base.z;
    }
}

} // namespace
} // namespace moorwake::engine
