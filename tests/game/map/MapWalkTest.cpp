// Every spawn point, teleport point and zone of the island can be reached on foot from the first spawn.
#include "game/map/MapColliders.h"
#include "game/map/MapReader.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace moorwake::game {
namespace {

// Walks one character over the shipped island until it has been at all listed points. The test
// picks the nearest remaining target, and Walker steers there by calling Move with fixed time
// steps, reading the position back from physics each time. Walker sees the obstacles only as
// circles in the map data, while the real collisions come from MapColliders, so a detour takes
// over where steering alone gets stuck. Each walk starts where the last one ended.
constexpr float DT = 1.0f / 30.0f;
constexpr float SPEED = 4.0f; // a running human
// Measured flat, without height. It is well above one step of 4 / 30 = 0.13, so the walker cannot
// step across the circle unnoticed.
constexpr float REACHED = 0.8f;
constexpr float CHARACTER_RADIUS = 0.4f;

struct Target {
    std::string name;
    glm::vec3 position;
};

// World z becomes the y of the 2D vector, which the side and turn calculations below rely on.
glm::vec2 Flat(glm::vec3 v) {
    return {v.x, v.z};
}

// For a box this is half the diagonal of its base, a circle that holds the corners: half extents 3
// and 4 give 5.
float Footprint(const engine::Obstacle& o) {
    return o.shape == engine::ObstacleShape::Box ? glm::length(glm::vec2(o.halfExtents.x, o.halfExtents.z))
                                                 : o.radius;
}

// Straight at the target, bending around obstacles that stand on the way, with a sideways detour when
// progress stalls (a rock's face, a tree between two others).
class Walker {
  public:
    // Keeps references to the world and the map, so both must outlive the walker.
    Walker(engine::PhysicsWorld& physics, engine::BodyId body, const engine::MapGeometry& map)
        : physics(physics), body(body), map(map) {}

    // Returns true once within REACHED of the target, false when the simulated time runs out. The
    // distance is tested before each move, so a target already in reach needs no step.
    bool WalkTo(glm::vec3 target, float timeLimit) {
        float stallClock = 0.0f;
        float detour = 0.0f;
        glm::vec2 stallFrom = Flat(Position());
        for (float t = 0.0f; t < timeLimit; t += DT) {
            const glm::vec2 here = Flat(Position());
            const glm::vec2 to = Flat(target) - here;
            if (glm::length(to) < REACHED) return true;
            glm::vec2 dir = Avoid(here, glm::normalize(to), glm::length(to));
            if (detour > 0.0f) {
                // Twice the sideways vector added to the forward one turns the path by about 63
                // degrees, so the walker still gains some ground during a detour.
                dir = glm::normalize(dir + 2.0f * detourSide * glm::vec2(-dir.y, dir.x));
                detour -= DT;
            }
            physics.Move(body,
                         glm::vec3(dir.x, 0.0f, dir.y) * SPEED * DT + glm::vec3(0.0f, -12.0f * DT, 0.0f));
            stallClock += DT;
            if (stallClock >= 1.0f) {
                // Checked once a second: less than 2 m of the possible 4 counts as stalled. A
                // detour lasts 1.5 s and is not restarted while it runs.
                if (glm::length(Flat(Position()) - stallFrom) < 0.5f * SPEED && detour <= 0.0f) {
                    detour = 1.5f;
                    // Flipped before use, so the first detour goes to the right and the next one
                    // to the left. The side carries over between walks.
                    detourSide = -detourSide;
                }
                stallClock = 0.0f;
                stallFrom = Flat(Position());
            }
        }
        return false;
    }

    glm::vec3 Position() const { return physics.BodyPose(body).position; }

  private:
    glm::vec2 Avoid(glm::vec2 here, glm::vec2 dir, float distance) const {
        glm::vec2 steer = dir;
        for (const auto& o : map.obstacles) {
            const glm::vec2 rel = Flat(o.center) - here;
            const float along = glm::dot(rel, dir);
            // Skips obstacles behind the walker, beyond the target or more than 4 m ahead.
            if (along <= 0.0f || along > std::min(distance, 4.0f)) continue;
            const float side = dir.x * rel.y - dir.y * rel.x; // > 0: the obstacle is to the left
            const float room = Footprint(o) + CHARACTER_RADIUS + 0.4f;
            if (std::abs(side) >= room) continue;
            const glm::vec2 left(-dir.y, dir.x);
            // The push grows as the obstacle nears the centre of the path. With a radius of 0.5,
            // room is 1.3; an obstacle 0.5 to the left gives (1 - 0.5 / 1.3) * 2 = 1.23 to the
            // right. Pushes are at right angles to dir, so the forward part stays 1 and the sum
            // can be normalized.
            steer += (side > 0.0f ? -left : left) * (1.0f - std::abs(side) / room) * 2.0f;
        }
        return glm::normalize(steer);
    }

    engine::PhysicsWorld& physics;
    engine::BodyId body;
    const engine::MapGeometry& map;
    float detourSide = 1.0f;
};

TEST(MapWalkTest, EveryPointAndZoneIsReachableOnFoot) {
    const MapAsset map = ReadMapFile(std::filesystem::path(MOORWAKE_ASSET_DIR) / "maps" / "moor_island.json");
    engine::PhysicsWorld physics;
    MapColliders colliders(physics, map.geometry); // the cage is open during play
    std::vector<Target> targets;
    const auto add = [&](const char* list, const std::vector<glm::vec3>& points) {
        for (size_t i = 0; i < points.size(); ++i)
            targets.push_back({std::string(list) + "[" + std::to_string(i) + "]", points[i]});
    };
    add("spawnPoints", map.spawnPoints);
    add("teleportPoints", map.teleportPoints);
    add("foodZones", map.foodZones);
    add("activeItemZones", map.activeItemZones);

    engine::ControllerDesc human;
    human.radius = CHARACTER_RADIUS;
    human.footPosition = map.spawnPoints[0] + glm::vec3(0.0f, 0.05f, 0.0f);
    human.info.layer = engine::layers::HUMAN_CHAR;
    Walker walker(physics, physics.AddController(human), map.geometry);

    // A tour: always on to the nearest point not yet reached.
    while (!targets.empty()) {
        const glm::vec2 here = Flat(walker.Position());
        const auto nearest =
            std::min_element(targets.begin(), targets.end(), [&](const Target& a, const Target& b) {
                return glm::length(Flat(a.position) - here) < glm::length(Flat(b.position) - here);
            });
        // Three times the straight-line time plus 10 s for detours: a target 40 m away gets 3 * 40
        // / 4 + 10 = 40 s.
        const float limit = 3.0f * glm::length(Flat(nearest->position) - here) / SPEED + 10.0f;
        ASSERT_TRUE(walker.WalkTo(nearest->position, limit))
            << nearest->name << " not reached; stopped at " << walker.Position().x << ", "
            << walker.Position().z;
        const glm::vec3 at = walker.Position();
        EXPECT_GT(at.y, map.geometry.terrain.HeightAt(at.x, at.z) - 0.2f) << "fell through the ground";
        // Erasing ends the life of the iterator, so this comes after its last use. It also lets
        // the loop finish.
        targets.erase(nearest);
    }
}

} // namespace
} // namespace moorwake::game
