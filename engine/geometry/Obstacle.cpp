// Exact gaps between an upright capsule and upright obstacles.
#include "engine/geometry/Obstacle.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>

namespace moorwake::engine {

namespace {
// Vertical gap between the intervals [aLow, aHigh] and [bLow, bHigh]; zero when they overlap.
float IntervalGap(float aLow, float aHigh, float bLow, float bHigh) {
    return std::max({0.0f, aLow - bHigh, bLow - aHigh});
}
} // namespace

float Clearance(const Obstacle& o, glm::vec3 base, float radius, float height) {
    // The capsule is the set of points within `radius` of its vertical core segment.
    const float coreLow = base.y + radius;
    const float coreHigh = base.y + std::max(height - radius, radius);
    const glm::vec2 flat(base.x - o.center.x, base.z - o.center.z);
    switch (o.shape) {
    case ObstacleShape::Sphere: {
        const float y = std::clamp(o.center.y, coreLow, coreHigh);
        return glm::length(glm::vec3(flat.x, y - o.center.y, flat.y)) - o.radius - radius;
    }
    case ObstacleShape::Capsule: {
        const float half = std::max(o.height * 0.5f - o.radius, 0.0f);
        const float dv = IntervalGap(coreLow, coreHigh, o.center.y - half, o.center.y + half);
        return std::sqrt(glm::dot(flat, flat) + dv * dv) - o.radius - radius;
    }
    case ObstacleShape::Box: {
        const float yaw = glm::radians(o.yawDegrees);
        // Into the box's frame: a yaw turns +z toward +x, so undo it.
        const float c = std::cos(yaw);
        const float s = std::sin(yaw);
        const glm::vec2 local(c * flat.x - s * flat.y, s * flat.x + c * flat.y);
        const glm::vec2 outside =
            glm::max(glm::abs(local) - glm::vec2(o.halfExtents.x, o.halfExtents.z), 0.0f);
        const float dv =
            IntervalGap(coreLow, coreHigh, o.center.y - o.halfExtents.y, o.center.y + o.halfExtents.y);
        return std::sqrt(glm::dot(outside, outside) + dv * dv) - radius;
    }
    }
    return 0.0f;
}

} // namespace moorwake::engine
