// A body of water as an axis-aligned box whose top is the water surface; characters inside it wade.
#pragma once

#include <glm/vec3.hpp>

#include <string>

namespace moorwake::engine {

struct WaterVolume {
    std::string name;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    float SurfaceHeight() const { return max.y; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 HalfExtents() const { return (max - min) * 0.5f; }
    bool Contains(glm::vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

} // namespace moorwake::engine
