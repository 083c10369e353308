// Map geometry as static colliders and water triggers.
#include "game/map/MapColliders.h"

#include <glm/gtc/quaternion.hpp>

namespace moorwake::game {

namespace {
// Builds the map's static bodies and water triggers in the constructor and takes them out of the
// physics world in the destructor. The stored ids are the only link between the two, so a body
// added here must also be kept in a list that the destructor walks. Cage bodies exist from the
// start, and SetCageClosed merely enables or disables them.
engine::CollisionShape ShapeOf(const engine::Obstacle& o) {
    switch (o.shape) {
    case engine::ObstacleShape::Box:
        return engine::CollisionShape::Box(o.halfExtents);
    case engine::ObstacleShape::Capsule:
        return engine::CollisionShape::Capsule(o.radius, o.height);
    case engine::ObstacleShape::Sphere:
        return engine::CollisionShape::Sphere(o.radius);
    }
    return {};
}
} // namespace

MapColliders::MapColliders(engine::PhysicsWorld& physics, const engine::MapGeometry& map,
                           engine::TriggerCallbacks waterCallbacks)
    : physics(physics) {
    // The terrain's triangles rather than a height-field shape: the same surface (one triangle split), and
    // capsule sweeps against the mesh's tree take about half the time.
    terrain = physics.AddTriangleMesh(engine::TerrainTriangles(map.terrain),
                                      {engine::layers::TERRAIN, "Terrain", {}});
    for (const auto& o : map.obstacles) {
        const engine::Pose pose{o.center,
                                glm::angleAxis(glm::radians(o.yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f))};
        const engine::BodyId id = physics.AddStatic(ShapeOf(o), pose, {engine::layers::DEFAULT, o.group, {}});
        obstacles.push_back(id);
        // A cage body is in both lists: obstacles serves its removal, cage its switching.
        if (o.group == CAGE_GROUP) {
            cage.push_back(id);
            physics.SetEnabled(id, false);
        }
    }
    for (const auto& w : map.water) {
        water.push_back(physics.AddTrigger(engine::CollisionShape::Box(w.HalfExtents()), {w.Center(), {}},
                                           {engine::layers::WATER, WATER_TAG, {}}, waterCallbacks));
    }
}

MapColliders::~MapColliders() {
    physics.Remove(terrain);
    // This covers the cage bodies too; walking cage as well would remove them twice.
    for (auto id : obstacles)
        physics.Remove(id);
    for (auto id : water)
        physics.Remove(id);
}

// Repeating a call with the same value leaves the cage in the same state.
void MapColliders::SetCageClosed(bool closed) {
    for (auto id : cage)
        physics.SetEnabled(id, closed);
}

} // namespace moorwake::game
