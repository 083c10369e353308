// The map in a physics world: terrain, obstacles and water, added together and removed together.
#pragma once

#include "engine/geometry/MapGeometry.h"
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace moorwake::game {

// Water volumes are triggers tagged "Water" on layer "Water"; a character counts the volumes it is in
// (enter adds one, exit takes one away), so overlapping volumes and their seams count correctly.
inline constexpr const char* WATER_TAG = "Water";
inline constexpr const char* CAGE_GROUP = "cage";

// Must not outlive its physics world (a component holding one is destroyed before its World's services).
class MapColliders {
  public:
    // The cage starts open: it closes while the T-Rex is held.
    MapColliders(engine::PhysicsWorld& physics, const engine::MapGeometry& map,
                 engine::TriggerCallbacks water = {});
    ~MapColliders();
    MapColliders(const MapColliders&) = delete;
    MapColliders& operator=(const MapColliders&) = delete;

    void SetCageClosed(bool closed);
    engine::BodyId Terrain() const { return terrain; }
    const std::vector<engine::BodyId>& Water() const { return water; }

  private:
    engine::PhysicsWorld& physics;
    engine::BodyId terrain;
    std::vector<engine::BodyId> obstacles;
    std::vector<engine::BodyId> cage;
    std::vector<engine::BodyId> water;
};

} // namespace moorwake::game
