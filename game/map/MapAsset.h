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

// The tuning of one kind of bot, as the map's author set it.
struct BotTuning {
    float speed = 3.5f;        // walking speed; running doubles it
    float turnSpeed = 360.0f;  // degrees per second
    float detectRange = 10.0f; // a human notices the T-Rex, the T-Rex looks for prey, this far
    float attackRange = 2.0f;  // the T-Rex attacks this close
    float angle = 90.0f;       // the T-Rex's full field of view, degrees
    float maxStamina = 100.0f;
    float recovStaminaSec = 10.0f; // seconds to refill 100 stamina standing still
    float decStaminaSec = 5.0f;    // seconds to use up 100 stamina running
};

enum class BotKind { Human, Dino };

struct PatrolZone {
    std::string name;
    std::vector<glm::vec3> points; // world positions on the ground
};

struct BotPlacement {
    std::string name;
    BotKind kind = BotKind::Human;
    size_t patrolZone = 0; // index into MapBots::patrolZones
};

// The computer-driven characters of bot mode: where they walk and who is placed.
struct MapBots {
    std::vector<PatrolZone> patrolZones;
    BotTuning human;
    BotTuning dino;
    std::vector<BotPlacement> placements;
};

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
    MapBots bots; // empty when the map has no bots
};

} // namespace moorwake::game
