// A map as the game uses it: its geometry, and its gameplay points placed on the ground.
#pragma once

#include "engine/geometry/MapGeometry.h"
#include "game/map/IslandTerrain.h"

#include <glm/vec3.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace moorwake::game {

// A map that cannot be played; the message names the file and the rule it breaks.
class MapError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct MinimapBounds {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
};

// The capsule a point must leave room for: the largest character that is placed at a map point.
inline constexpr float MAP_CHARACTER_RADIUS = 0.5f;
inline constexpr float MAP_CHARACTER_HEIGHT = 2.0f;
// Water deeper than this at a point makes the point unusable (a character could not stand there).
inline constexpr float MAP_DEEPEST_WADE = 1.0f;

struct MapAsset {
    std::string name;
    MinimapBounds minimapBounds;
    IslandTerrainParams terrainParams;
    engine::MapGeometry geometry;
    // In the asset a point's y is its height above the ground; here it is a world position.
    std::vector<glm::vec3> spawnPoints;
    std::vector<glm::vec3> teleportPoints;
    std::vector<glm::vec3> foodZones;
    std::vector<glm::vec3> activeItemZones;
    glm::vec3 jail{0.0f};
};

} // namespace moorwake::game
