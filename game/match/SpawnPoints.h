// The map's spawn points and teleport points, and the spawn order every peer of a room shares.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace moorwake::game {

class SpawnPoints {
  public:
    // The descendants of the two scene objects, in depth-first order.
    void Build(const engine::Ref<engine::GameObject>& spawnParent,
               const engine::Ref<engine::GameObject>& teleportParent);

    // Where the player at this index of the room's order is created: the spawn points shuffled by the
    // room's seed, on a generator of their own so the peer's own draws are untouched.
    engine::Vec3 SpawnPosition(int32_t roomSeed, size_t roomIndex) const;
    // Teleport point 0 is the T-Rex's, 1 and up the humans' in the order of the living humans.
    engine::Vec3 TeleportPosition(size_t index) const;
    bool HasTeleportPoint(size_t index) const { return index < teleportZoneList.size(); }

    std::vector<engine::Ref<engine::GameObject>> spawnZoneList;
    std::vector<engine::Ref<engine::GameObject>> teleportZoneList;
};

// Every descendant of a scene object, depth first.
std::vector<engine::Ref<engine::GameObject>> Descendants(const engine::Ref<engine::GameObject>& parent);

} // namespace moorwake::game
