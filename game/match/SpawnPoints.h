// The map's spawn points and teleport points, the spawn order every peer of a room shares, and the placing
// of the local player's character there.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/match/MatchState.h"

#include <cstdint>
#include <vector>

namespace moorwake::engine {
class Random;
}

namespace moorwake::game {

class CharHandler;
class NetworkService;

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

    // The local human at its spawn point, turned by the peer's own draw; nullptr when not in a room.
    CharHandler* CreateHuman(NetworkService& net, engine::Random& own, int32_t roomSeed) const;
    // The local T-Rex at teleport point 0.
    CharHandler* CreateTRex(NetworkService& net, engine::Random& own) const;
    // The local human to its teleport point by its place among the living humans.
    void TeleportHuman(CharHandler& human, const PlayerList& humans, int32_t localActor) const;

    std::vector<engine::Ref<engine::GameObject>> spawnZoneList;
    std::vector<engine::Ref<engine::GameObject>> teleportZoneList;
};

// Every descendant of a scene object, depth first.
std::vector<engine::Ref<engine::GameObject>> Descendants(const engine::Ref<engine::GameObject>& parent);

} // namespace moorwake::game
