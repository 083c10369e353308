// Solid things that stand on the map (trees, rocks, the cage's bars) as simple upright shapes.
#pragma once

#include <glm/vec3.hpp>

#include <string>

namespace moorwake::engine {

enum class ObstacleShape { Box, Capsule, Sphere };

// Boxes turn about the vertical axis only and capsules stand upright, which keeps every consumer simple
// (a navigation mesh builder sees footprints, physics sees exact shapes).
struct Obstacle {
    std::string name;
    std::string group; // what it is on the island ("tree", "rock", "cage"); the cage opens and closes
    ObstacleShape shape = ObstacleShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f}; // Box
    float yawDegrees = 0.0f;     // Box
    float radius = 0.5f;         // Capsule, Sphere
    float height = 1.0f;         // Capsule: full height, caps included
};

// Gap between an upright capsule standing with its lowest point at `base` and the obstacle; zero or less
// means they overlap.
float Clearance(const Obstacle& obstacle, glm::vec3 base, float radius, float height);

} // namespace moorwake::engine
